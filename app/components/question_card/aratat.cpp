/*
 * Fills a RaspunsAratat from one JSON object, key by key; an absent key reaches its reader as an
 * undefined QJsonValue, so the readers decide what absence means.
 */
#include "components/question_card/aratat.h"

#include "api/json_readers.h"

RaspunsAratat aratat(const QJsonObject& from) {
    RaspunsAratat shown;
    shown.correct = readBoolOrNone(from.value(QLatin1String("correct")));
    shown.correctAnswers = readTextOrNone(from.value(QLatin1String("correctAnswers")));
    shown.explanation = readTextOrNone(from.value(QLatin1String("explanation")));
    shown.legalReference = readTextOrNone(from.value(QLatin1String("legalReference")));
    shown.learned = readFlag(from.value(QLatin1String("learned")));
    shown.video = readTextsOrNone(from.value(QLatin1String("video")));
    return shown;
}
