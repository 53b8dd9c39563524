#pragma once

#include <QString>
#include <QWidget>

// What the variants of the question card shown on `page` tell, in the card's order: each letter
// followed by "+" when it is marked correct, "-" when marked wrong and nothing when plain.
QString shownVerdicts(QWidget* page);

// What a revealed card should tell: every correct letter marked correct, the chosen wrong ones
// marked wrong, the other letters of `letters` plain.
QString expectedVerdicts(const QString& letters, const QString& correct, const QString& chosen);

// How the review marks question k (from 0) where the user sees it: the tag of the card shown on
// `page` (its current question) and the colour name of the grid cell, "neraspunsa", "corecta" or
// "gresita".
QString reviewMarks(QWidget* page, int k);
