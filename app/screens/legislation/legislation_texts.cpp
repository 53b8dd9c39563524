#include "screens/legislation/legislation_texts.h"

#include <QStringList>

namespace LegislationTexts {

QString questionsMark(bool withVideo) {
    return withVideo ? QStringLiteral("cu grile, explicații și video")
                     : QStringLiteral("cu grile și explicații");
}

QString chapterSubtitle(const QString& articles, bool withQuestions, bool withVideo) {
    QStringList parts;
    if (!articles.isEmpty())
        parts << QStringLiteral("art. ") + articles;
    if (withQuestions)
        parts << questionsMark(withVideo);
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
