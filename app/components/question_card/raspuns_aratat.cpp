#include "components/question_card/raspuns_aratat.h"

#include <algorithm>

RaspunsAratat RaspunsAratat::din(const AnswerResult& answer) {
    return {answer.correct(),        answer.correctAnswers(), answer.explanation(),
            answer.legalReference(), answer.learned(),        answer.video()};
}

bool RaspunsAratat::hasVideo() const {
    return video && std::any_of(video->cbegin(), video->cend(),
                                [](const QString& link) { return !link.trimmed().isEmpty(); });
}
