#include "learning/training_service.h"

#include "catalog/catalog_store.h"
#include "catalog/question_store.h"
#include "catalog/require_category.h"
#include "core/api_error.h"
#include "exams/question_json.h"
#include "learning/learning_store.h"
#include "learning/served_questions.h"
#include "learning/training_score.h"

#include <algorithm>
#include <random>
#include <vector>

namespace velmora {

using nlohmann::json;

namespace {

void requireScope(Connection& c, const std::string& category, std::optional<std::int64_t> domainId) {
    requireCategory(c, category);
    if (domainId && !CatalogStore::domainExists(c, *domainId))
        throw ApiError(404, "domain_not_found", "Domeniul ales nu există.");
}

json statOf(Connection& c, std::int64_t userId, const std::string& category,
            std::optional<std::int64_t> domainId) {
    std::int64_t total = 0, windowAnswered = 0, windowCorrect = 0;
    for (const bool correct : LearningStore::trainingResults(c, userId, category, domainId)) {
        if (++total <= TrainingScore::window) {
            ++windowAnswered;
            windowCorrect += correct;
        }
    }
    json stat = {
        {"answeredTotal", total}, {"windowAnswered", windowAnswered}, {"windowCorrect", windowCorrect}};
    if (total >= TrainingScore::minAnswers) {
        const auto pct = TrainingScore::pct(windowCorrect, windowAnswered);
        stat["pct"] = pct;
        stat["color"] = TrainingScore::color(pct);
    }
    return stat;
}

std::optional<std::int64_t> optionalInteger(const json& body, const char* key) {
    if (!body.contains(key) || body[key].is_null())
        return std::nullopt;
    return QuestionJson::integer(body, key);
}

} // namespace

TrainingService::TrainingService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json TrainingService::next(std::int64_t userId, const std::string& category,
                           std::optional<std::int64_t> domainId) {
    return db_.write([&](Connection& c) {
        requireScope(c, category, domainId);
        auto ids = QuestionStore::ofDomain(c, category, domainId);
        // Not one of the questions of the current window, while others are left.
        const auto recent = LearningStore::lastTrained(
            c, userId, category, domainId,
            std::int64_t(std::min<std::size_t>(TrainingScore::window, ids.size() / 2)));
        std::vector<std::int64_t> fresh;
        std::copy_if(ids.begin(), ids.end(), std::back_inserter(fresh),
                     [&](auto id) { return std::find(recent.begin(), recent.end(), id) == recent.end(); });
        const auto& from = fresh.empty() ? ids : fresh;
        json question;
        if (!from.empty()) {
            std::mt19937_64 random(std::random_device{}());
            const auto id = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
            LearningStore::serve(c, userId, "training", {id});
            question = QuestionJson::question(c, id);
        }
        return json{{"minAnswers", TrainingScore::minAnswers},
                    {"window", TrainingScore::window},
                    {"stat", statOf(c, userId, category, domainId)},
                    {"question", question}};
    });
}

json TrainingService::answer(std::int64_t userId, const std::string& category, const json& body) {
    const auto questionId = QuestionJson::integer(body, "questionId");
    const auto letters = QuestionJson::letters(body);
    const auto domainId = optionalInteger(body, "domainId");
    return db_.write([&](Connection& c) {
        requireScope(c, category, domainId);
        const auto scope = QuestionStore::ofDomain(c, category, domainId);
        if (std::find(scope.begin(), scope.end(), questionId) == scope.end())
            throw ApiError(404, "question_not_found", "Întrebarea nu face parte din această testare.");
        return ServedQuestions::answerOnce(c, userId, "training", questionId, letters, domainId, [&] {
            auto result = QuestionJson::solution(c, questionId);
            const bool correct = result["correctAnswers"] == letters;
            LearningStore::recordTrainingAnswer(c, userId, category, domainId, questionId, correct,
                                                clock_.now());
            result["correct"] = correct;
            result["learned"] = false;
            result["stat"] = statOf(c, userId, category, domainId);
            return result;
        });
    });
}

json TrainingService::overview(std::int64_t userId, const std::string& category) {
    return db_.read([&](Connection& c) {
        requireScope(c, category, std::nullopt);
        const auto withScore = [](json summary, std::int64_t correct, std::int64_t all, std::int64_t from) {
            if (all >= from && all > 0) {
                const auto pct = TrainingScore::pct(correct, all);
                summary["pct"] = pct;
                summary["color"] = TrainingScore::color(pct);
            }
            return summary;
        };

        const auto domains = CatalogStore::domains(c, category);
        auto list = json::array();
        std::int64_t green = 0, answered = 0, correct = 0;
        for (const auto& domain : domains) {
            auto chapters = json::array();
            for (const auto& name : CatalogStore::chapterNames(c, category, domain.id))
                chapters.push_back({{"name", name}});
            const auto count = LearningStore::domainTrainingAnswers(c, userId, category, domain.id);
            answered += count.answered;
            correct += count.correct;
            const bool trained = count.answered > 0;
            const auto stat = statOf(c, userId, category, domain.id);
            green += stat.value("color", "") == std::string("verde");
            list.push_back(
                {{"id", domain.id},
                 {"name", domain.name},
                 {"questionCount", std::int64_t(QuestionStore::ofDomain(c, category, domain.id).size())},
                 {"chapters", std::move(chapters)},
                 {"stat", trained ? stat : json()}});
        }

        const auto simulations = LearningStore::simulations(c, userId, category);
        const auto done = simulations.done, passed = simulations.passed;

        return json{{"minAnswers", TrainingScore::minAnswers},
                    {"window", TrainingScore::window},
                    {"minSimulations", TrainingScore::minSimulations},
                    {"domainsSummary", withScore({{"domains", std::int64_t(domains.size())},
                                                  {"green", green},
                                                  {"answered", answered},
                                                  {"correct", correct}},
                                                 correct, answered, TrainingScore::minAnswers)},
                    {"allDomains", statOf(c, userId, category, std::nullopt)},
                    {"simulations", withScore({{"done", done}, {"passed", passed}}, passed, done,
                                              TrainingScore::minSimulations)},
                    {"domains", std::move(list)}};
    });
}

} // namespace velmora
