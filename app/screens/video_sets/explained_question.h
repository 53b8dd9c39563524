#pragma once

#include "api/question_view.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

// A question of a chapter's video set with its answer already explained.
struct ExplainedQuestion {
    QuestionView question;
    std::optional<QString> correctAnswers;
    std::optional<QString> explanation;
    std::optional<QString> legalReference;
    QStringList video; // empty when the service sent none

    static ExplainedQuestion read(const QJsonObject& from);
};

// The YouTube ids queued after question `current`: none unless its first video reference gives
// an id; then the first reference of each following question, stopping at the first one without
// a video or whose reference gives no id.
QStringList videoQueue(const QList<ExplainedQuestion>& questions, int current);
