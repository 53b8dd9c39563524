#pragma once

#include <QString>

// The lines of the legislation reader made of the service's values.
namespace LegislationTexts {

// The official portal the law texts come from, named in each chapter's source note.
inline const QString kPortal = QStringLiteral("legislatie.just.ro");

// The mark of a chapter or page with exam questions; video is promised only where there is one.
QString questionsMark(bool withVideo);
// The subtitle of a chapter card: the article range and the question-set mark, each when it applies.
QString chapterSubtitle(const QString& articles, bool withQuestions, bool withVideo);
// "Sursa: …, textul oficial în forma consolidată din <date>."
QString sourceNote(const QString& consolidated);
// label – title, the heading of a chapter and of its index card.
QString chapterHeading(const QString& label, const QString& title);

} // namespace LegislationTexts
