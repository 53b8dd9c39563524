/*
 * Converts between answer letters as a string and as a set, one QChar each; repeated letters
 * collapse in the set.
 */
#include "components/question_card/litere.h"

#include <QStringList>

QSet<QString> literele(const std::optional<QString>& answer) {
    QSet<QString> letters;
    if (answer)
        for (const QChar c : *answer)
            letters.insert(QString(c));
    return letters;
}

QString virgule(const QString& text) {
    QStringList parts;
    for (const QChar c : text)
        parts.append(QString(c));
    return parts.join(QStringLiteral(", "));
}

QString litereTrimise(const QSet<QString>& selected) {
    QStringList letters(selected.begin(), selected.end());
    // A QSet has no fixed order, so sorting makes equal selections give equal strings.
    letters.sort();
    return letters.join(QString());
}
