#include "components/question_card/raspuns_aratat.h"

RaspunsAratat RaspunsAratat::din(const AnswerResult& answer) {
    return {answer.correct(),        answer.correctAnswers(), answer.explanation(),
            answer.legalReference(), answer.learned(),        answer.video()};
}
