#pragma once

#include "api/answer_result.h"

#include <QString>
#include <QStringList>
#include <optional>

// What has been revealed about one question: verdict (none when the solution was only viewed),
// the correct letters ("AC"), explanation, legal reference, learned flag and video references.
struct RaspunsAratat {
    std::optional<bool> correct;
    std::optional<QString> correctAnswers;
    std::optional<QString> explanation;
    std::optional<QString> legalReference;
    bool learned = false;
    std::optional<QStringList> video;

    // The question has a video: a reference that is not blank. The service sends an empty list
    // for a question without one.
    bool hasVideo() const;

    // The shown answer of a service verdict on the user's answer.
    static RaspunsAratat din(const AnswerResult& answer);
};
