#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// The questions of a chapter that have an explanation video: listed, explained, and answered.
class VideoService {
public:
    VideoService(Database& db, const Clock& clock);

    // {id, name, count} per chapter with such questions, in catalogue order.
    nlohmann::json chapters(const std::string& category);
    // {question, correctAnswers, explanation, legalReference, video} per question, in the bank's order.
    nlohmann::json learn(const std::string& category, std::int64_t chapterId);
    // The set to solve; each question is open for a new answer from now on.
    nlohmann::json questions(std::int64_t userId, const std::string& category, std::int64_t chapterId);
    // The verdict with the solution and the videos; the answer counts for the user's progress.
    nlohmann::json answer(std::int64_t userId, const std::string& category, const nlohmann::json& body);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
