#pragma once

#include <QSet>
#include <QString>
#include <optional>

// Answer letters: pages send a selection as its letters sorted and joined ("AC") and show
// letters separated by ", ".

// The letters of a stored answer ("AC" gives {A, C}); none gives the empty set.
QSet<QString> literele(const std::optional<QString>& answer);
// The characters of text joined by ", " ("AC" gives "A, C").
QString virgule(const QString& text);
// A selection in the form the service takes: sorted and joined without separator.
QString litereTrimise(const QSet<QString>& selected);
