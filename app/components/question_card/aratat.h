#pragma once

#include "components/question_card/raspuns_aratat.h"

#include <QJsonObject>

// The shown answer made of the members of a question or an answer: correct (none when absent),
// correctAnswers, explanation, legalReference, learned and video.
RaspunsAratat aratat(const QJsonObject& from);
