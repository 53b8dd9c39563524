#include "learning/served_questions.h"

#include "learning/learning_store.h"

namespace velmora {

nlohmann::json ServedQuestions::answerOnce(Connection& c, std::int64_t userId, const char* source,
                                           std::int64_t questionId, const std::string& letters,
                                           std::optional<std::int64_t> domainId,
                                           const std::function<nlohmann::json()>& record) {
    if (const auto reply = LearningStore::replyTo(c, userId, source, questionId, letters, domainId))
        return nlohmann::json::parse(*reply);
    auto result = record();
    LearningStore::keepReply(c, userId, source, questionId, domainId, letters, result.dump());
    return result;
}

} // namespace velmora
