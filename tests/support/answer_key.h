#pragma once

#include <QHash>
#include <QString>

// The right letters of every question, read from the service's own database.
QHash<int, QString> correctAnswers(const QString& dataDir);
// A wrong answer for a question whose right letters are given.
QString wrongAnswer(const QString& correct);
