#include "screens/legislation/legislation_texts.h"

#include <QStringList>

namespace LegislationTexts {

QString chapterSubtitle(const QString& articles, bool withQuestions) {
    QStringList parts;
    if (!articles.isEmpty())
        parts << QStringLiteral("art. ") + articles;
    if (withQuestions)
        parts << QStringLiteral("cu grile, explicații și video");
    return parts.join(QStringLiteral(" · "));
}

QString sourceNote(const QString& consolidated) {
    return QStringLiteral("Sursa: ") + kPortal +
           QStringLiteral(", textul oficial în forma consolidată din ") + consolidated + u'.';
}

QString chapterHeading(const QString& label, const QString& title) {
    return label + QStringLiteral(" – ") + title;
}

} // namespace LegislationTexts
