#include "learning/served_questions.h"

namespace velmora {

void ServedQuestions::serve(Connection& c, std::int64_t userId, const char* source,
                            const std::vector<std::int64_t>& questionIds) {
    auto& s = c.prepare("INSERT INTO served_questions (user_id, source, question_id) VALUES (?, ?, ?) "
                        "ON CONFLICT (user_id, source, question_id) DO UPDATE SET "
                        "domain_id = NULL, selected = NULL, reply = NULL");
    for (const auto id : questionIds) {
        s.with(userId, source, id).run();
        s.reset();
    }
}

nlohmann::json ServedQuestions::answerOnce(Connection& c, std::int64_t userId, const char* source,
                                           std::int64_t questionId, const std::string& letters,
                                           std::optional<std::int64_t> domainId,
                                           const std::function<nlohmann::json()>& record) {
    auto& given = c.prepare("SELECT reply FROM served_questions WHERE user_id = ? AND source = ? "
                            "AND question_id = ? AND selected = ? AND domain_id IS ?");
    given.with(userId, source, questionId, letters, domainId);
    const auto reply = given.step() ? given.optText(0) : std::nullopt;
    given.reset();
    if (reply)
        return nlohmann::json::parse(*reply);

    auto result = record();
    c.prepare("INSERT INTO served_questions (user_id, source, question_id, domain_id, selected, reply) "
              "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, source, question_id) DO UPDATE SET "
              "domain_id = excluded.domain_id, selected = excluded.selected, reply = excluded.reply")
        .with(userId, source, questionId, domainId, letters, result.dump())
        .run();
    return result;
}

} // namespace velmora
