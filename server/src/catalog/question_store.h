#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora {

// A question as it is asked.
struct QuestionText {
    std::string text;
    std::optional<std::string> image;
    std::string optionA;
    std::string optionB;
    std::string optionC;
};

struct Solution {
    std::string correctAnswers;
    std::optional<std::string> explanation;
    std::optional<std::string> legalReference;
    std::vector<std::string> videos;
};

struct QuestionChapter {
    std::int64_t id = 0;
    std::int64_t position = 0;
    std::string name;
};

struct VideoChapter {
    std::int64_t id = 0;
    std::string name;
    std::int64_t questions = 0;
};

// The content bank's questions. "Active in the category" is what every test, queue and set draws from;
// the unsorted chapter's questions are drawn only by a learner who names that chapter.
class QuestionStore {
public:
    static QuestionText question(Connection& c, std::int64_t questionId);
    static Solution solution(Connection& c, std::int64_t questionId);
    static std::optional<QuestionChapter> chapterOf(Connection& c, std::int64_t questionId);
    static bool activeIn(Connection& c, std::int64_t questionId, const std::string& category);
    // Active questions of the category outside the unsorted chapter, of one domain when given, by id.
    static std::vector<std::int64_t> ofDomain(Connection& c, const std::string& category,
                                              std::optional<std::int64_t> domainId);
    // Active questions of the category with at least one video, of one chapter or one question when
    // given, by id.
    static std::vector<std::int64_t> withVideo(Connection& c, const std::string& category,
                                               std::optional<std::int64_t> chapterId,
                                               std::optional<std::int64_t> questionId);
    // Chapters with active video questions of the category, in catalogue order, but the unsorted one.
    static std::vector<VideoChapter> videoChapters(Connection& c, const std::string& category);
    // Active questions of the category the editors tagged as traps, outside the unsorted chapter, by id.
    static std::vector<std::int64_t> taggedTraps(Connection& c, const std::string& category);
    // Chapters with at least one active question that has a video, in any category.
    static std::set<std::int64_t> chaptersWithVideo(Connection& c);
};

} // namespace velmora
