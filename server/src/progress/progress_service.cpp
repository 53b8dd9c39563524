#include "progress/progress_service.h"

#include "catalog/catalog_store.h"
#include "catalog/require_category.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "core/romanian_count.h"
#include "exams/exam_rules.h"
#include "http/json_body.h"
#include "learning/question_progress.h"
#include "progress/daily_plan.h"
#include "progress/percent.h"
#include "progress/readiness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace velmora {

using nlohmann::json;

namespace {

constexpr std::int64_t day = 24 * 3600;

std::string dateOf(std::int64_t dayNumber) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{dayNumber}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

// A calendar date written YYYY-MM-DD, or nothing.
std::optional<std::string> examDateOf(const json& body) {
    const auto text = JsonBody::text(body, "examDate");
    if (!text)
        return std::nullopt;
    int y = 0;
    unsigned m = 0, d = 0;
    char rest = 0;
    const bool parsed =
        text->size() == 10 && std::sscanf(text->c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &rest) == 3;
    if (!parsed ||
        !std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}.ok())
        throw ApiError(400, "invalid_field",
                       "Data examenului trebuie scrisă an-lună-zi, de exemplu 2025-06-30.");
    return text;
}

struct ChapterFigures {
    std::int64_t id = 0;
    std::string name;
    std::int64_t total = 0, seen = 0, learned = 0;
    std::int64_t open = 0; // answered wrongly and not learned since
    std::int64_t due = 0;
    std::int64_t answers = 0, correct = 0;
    double weight = 0;
};

struct Simulation {
    std::int64_t id = 0, questions = 0, correct = 0, startedAt = 0, finishedAt = 0;
    bool passed = false;
    std::optional<std::int64_t> allowedWrong; // none without a pass rule
    bool clean() const { return Readiness::cleanSimulation(passed, allowedWrong, questions - correct); }
};

// The category's chapters that hold active questions, in catalogue order, with the user's standing.
std::vector<ChapterFigures> chapterFigures(Connection& c, std::int64_t userId, const std::string& category,
                                           std::int64_t now) {
    std::vector<ChapterFigures> chapters;
    std::map<std::int64_t, std::size_t> index;
    auto& q = c.prepare("SELECT ch.id, ch.name, p.streak, p.wrong_total, p.last_correct_at FROM questions q "
                        "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ?1 "
                        "JOIN chapters ch ON ch.id = q.chapter_id "
                        "LEFT JOIN question_progress p ON p.question_id = q.id AND p.user_id = ?2 "
                        "WHERE q.active = 1 ORDER BY ch.position, ch.id");
    q.with(category, userId);
    while (q.step()) {
        const auto id = q.integer(0);
        auto [at, added] = index.try_emplace(id, chapters.size());
        if (added)
            chapters.push_back({id, q.text(1)});
        auto& ch = chapters[at->second];
        ++ch.total;
        if (q.isNull(2))
            continue;
        const auto streak = q.integer(2);
        const auto lastCorrect = q.optInteger(4);
        const bool learned = QuestionProgress::learned(streak, lastCorrect, now);
        ++ch.seen;
        ch.learned += learned;
        ch.open += q.integer(3) > 0 && !learned;
        ch.due += learned && QuestionProgress::due(streak, lastCorrect, now);
    }

    auto& a = c.prepare("SELECT q.chapter_id, COUNT(*), SUM(a.correct) FROM ("
                        " SELECT question_id, correct FROM answers WHERE user_id = ?1 AND category_code = ?2"
                        " UNION ALL SELECT question_id, correct FROM training_answers WHERE user_id = ?1 "
                        "  AND category_code = ?2) a JOIN questions q ON q.id = a.question_id GROUP BY 1");
    a.with(userId, category);
    while (a.step()) {
        const auto at = index.find(a.integer(0));
        if (at != index.end()) {
            chapters[at->second].answers = a.integer(1);
            chapters[at->second].correct = a.integer(2);
        }
    }

    // Without weights every chapter counts as much as it holds.
    bool weighted = false;
    for (const auto& [chapter, weight] : CatalogStore::weights(c, category)) {
        const auto at = index.find(chapter);
        if (at != index.end()) {
            chapters[at->second].weight = weight;
            weighted = true;
        }
    }
    if (!weighted)
        for (auto& ch : chapters)
            ch.weight = double(ch.total);
    return chapters;
}

json chapterList(std::vector<ChapterFigures> chapters) {
    std::stable_sort(chapters.begin(), chapters.end(), [](const auto& a, const auto& b) {
        return std::make_pair(Percent::of(a.learned, a.total), Percent::of(a.seen, a.total)) <
               std::make_pair(Percent::of(b.learned, b.total), Percent::of(b.seen, b.total));
    });
    auto list = json::array();
    for (const auto& ch : chapters) {
        json item = {{"chapterId", ch.id},
                     {"name", ch.name},
                     {"totalQuestions", ch.total},
                     {"seen", ch.seen},
                     {"learned", ch.learned},
                     {"wrong", ch.answers - ch.correct},
                     {"learnedPct", Percent::of(ch.learned, ch.total)},
                     {"seenPct", Percent::of(ch.seen, ch.total)}};
        if (ch.answers > 0)
            item["correctnessPct"] = Percent::of(ch.correct, ch.answers);
        list.push_back(std::move(item));
    }
    return list;
}

// Finished simulations, the latest first.
std::vector<Simulation> simulationsOf(Connection& c, std::int64_t userId, const std::string& category) {
    auto& s = c.prepare("SELECT e.id, COUNT(eq.position), COALESCE(SUM(eq.correct), 0), e.started_at, "
                        "e.finished_at, e.passed, e.pass_rule, e.max_wrong, e.min_correct FROM exams e "
                        "JOIN exam_questions eq ON eq.exam_id = e.id "
                        "WHERE e.user_id = ? AND e.category_code = ? AND e.mode = 'simulare' "
                        "AND e.finished_at IS NOT NULL GROUP BY e.id ORDER BY e.finished_at DESC, e.id DESC");
    s.with(userId, category);
    std::vector<Simulation> list;
    while (s.step()) {
        Simulation sim{s.integer(0), s.integer(1),      s.integer(2), s.integer(3),
                       s.integer(4), s.integer(5) == 1, std::nullopt};
        if (s.integer(6) != 0)
            sim.allowedWrong = ExamRules{s.optInteger(7), s.optInteger(8)}.allowedWrong(sim.questions);
        list.push_back(sim);
    }
    return list;
}

json simulationList(const std::vector<Simulation>& simulations) {
    auto list = json::array();
    for (std::size_t i = 0; i < std::min<std::size_t>(simulations.size(), ProgressService::listedSimulations);
         ++i) {
        const auto& sim = simulations[i];
        list.push_back({{"id", sim.id},
                        {"passed", sim.passed},
                        {"correct", sim.correct},
                        {"questionCount", sim.questions},
                        {"finishedAt", IsoTime::format(sim.finishedAt)},
                        {"secondsUsed", sim.finishedAt - sim.startedAt}});
    }
    return list;
}

// The mean of correct answers, as "22,5 din 26".
std::string averageOf(const std::vector<Simulation>& simulations) {
    double correct = 0, questions = 0;
    for (const auto& sim : simulations) {
        correct += double(sim.correct);
        questions += double(sim.questions);
    }
    const auto n = double(simulations.size());
    return Percent::text(Percent::rounded(correct / n)) + " din " + Percent::text(std::round(questions / n));
}

json recommendationsOf(std::int64_t open, std::int64_t unseen, std::int64_t due) {
    auto list = json::array();
    if (open > 0)
        list.push_back({{"mode", "greseli"},
                        {"message", "Ai " + countWords(open, "întrebare greșită", "întrebări greșite") +
                                        " de reparat."}});
    if (unseen > 0)
        list.push_back(
            {{"mode", "noi"},
             {"message", "Mai ai " + countWords(unseen, "întrebare nevăzută", "întrebări nevăzute") + "."}});
    if (due > 0)
        list.push_back({{"mode", "repetare"},
                        {"message", countWords(due, "întrebare a venit", "întrebări au venit") +
                                        " la rând pentru repetare."}});
    list.push_back({{"mode", "zilnic"}, {"message", "Testul zilei amestecă tot ce ai de lucrat azi."}});
    return list;
}

std::pair<std::int64_t, std::int64_t> answersSince(Connection& c, std::int64_t userId,
                                                   const std::string& category, std::int64_t from) {
    auto& s = c.prepare(
        "SELECT COUNT(*), COALESCE(SUM(correct), 0) FROM ("
        " SELECT correct FROM answers WHERE user_id = ?1 AND category_code = ?2 AND answered_at >= ?3"
        " UNION ALL SELECT correct FROM training_answers WHERE user_id = ?1 AND category_code = ?2 "
        "  AND answered_at >= ?3)");
    s.with(userId, category, from);
    s.step();
    const std::pair result{s.integer(0), s.integer(1)};
    s.reset();
    return result;
}

std::optional<std::string> examDateOf(Connection& c, std::int64_t userId, const std::string& category) {
    auto& s = c.prepare("SELECT exam_date FROM goals WHERE user_id = ? AND category_code = ?");
    s.with(userId, category);
    std::optional<std::string> date;
    if (s.step())
        date = s.optText(0);
    s.reset();
    return date;
}

} // namespace

ProgressService::ProgressService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json ProgressService::progress(std::int64_t userId, const std::string& category) {
    return progress(userId, category, clock_.now());
}

json ProgressService::progress(std::int64_t userId, const std::string& category, std::int64_t now) {
    const auto today = now / day;
    struct Today {
        std::int64_t unlearned = 0, answered = 0, simulations = 0, daysBefore = 0;
        double readiness = 0;
        std::optional<std::int64_t> daysLeft;
        std::optional<DailyPlan::Day> plan;
    } t;
    auto record = db_.read([&](Connection& c) {
        const auto offered = requireCategory(c, category);
        const auto chapters = chapterFigures(c, userId, category, now);
        std::int64_t total = 0, seen = 0, learned = 0, open = 0, due = 0;
        std::vector<Readiness::Chapter> shares;
        for (const auto& ch : chapters) {
            total += ch.total;
            seen += ch.seen;
            learned += ch.learned;
            open += ch.open;
            due += ch.due;
            shares.push_back({ch.weight, ch.learned, ch.total});
        }
        t.readiness = Readiness::percent(shares);
        t.unlearned = total - learned;

        const auto simulations = simulationsOf(c, userId, category);
        std::int64_t cleanInARow = 0;
        while (cleanInARow < std::int64_t(simulations.size()) &&
               simulations[std::size_t(cleanInARow)].clean())
            ++cleanInARow;
        t.simulations = std::count_if(simulations.begin(), simulations.end(),
                                      [&](const Simulation& s) { return s.finishedAt / day == today; });

        const auto all = answersSince(c, userId, category, 0);
        const auto week = answersSince(c, userId, category, (today - 6) * day);
        t.answered = answersSince(c, userId, category, today * day).first;
        t.daysLeft = DailyPlan::daysLeft(examDateOf(c, userId, category), today);
        t.plan = DailyPlan::stored(c, userId, category, today);
        t.daysBefore = DailyPlan::daysDoneBefore(c, userId, category, today);

        json r = {{"readinessPct", t.readiness},
                  {"seenPct", Percent::of(seen, total)},
                  {"learnedPct", Percent::of(learned, total)},
                  {"seen", seen},
                  {"learned", learned},
                  {"totalQuestions", total},
                  {"state", Readiness::state(t.readiness, Readiness::weakChapters(shares), cleanInARow,
                                             ExamRules{offered.maxWrong, offered.minCorrect}.any())},
                  {"chapters", seen > 0 || all.first > 0 ? chapterList(chapters) : json::array()},
                  {"lastSimulations", simulationList(simulations)},
                  {"recommendations", recommendationsOf(open, total - seen, due)}};
        if (all.first > 0)
            r["correctnessPct"] = Percent::of(all.second, all.first);
        if (week.first > 0)
            r["correctness7dPct"] = Percent::of(week.second, week.first);
        if (simulations.size() >= std::size_t(minSimulations))
            r["averageSimulationScore"] = averageOf(simulations);
        return r;
    });
    if (!t.plan)
        t.plan = DailyPlan::fix(db_, userId, category, today,
                                DailyPlan::compute(t.unlearned, t.readiness, t.daysLeft));
    const bool done = DailyPlan::done(*t.plan, t.answered, t.simulations);
    record["today"] = {{"planTarget", t.plan->target},
                       {"answered", t.answered},
                       {"simulationRequired", t.plan->simulationRequired},
                       {"planDone", done},
                       {"simulations", t.simulations}};
    record["streakDays"] = t.daysBefore + (done ? 1 : 0);
    if (t.daysLeft)
        record["daysLeft"] = *t.daysLeft;
    return record;
}

json ProgressService::history(std::int64_t userId, const std::string& category, int days) {
    if (days < 1 || days > maxHistoryDays)
        throw ApiError::badRequest("Numărul de zile trebuie să fie între 1 și " +
                                   std::to_string(maxHistoryDays) + ".");
    return db_.read([&](Connection& c) {
        requireCategory(c, category);
        const auto today = clock_.now() / day;
        const auto from = (today - days + 1) * day;
        std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> perDay;
        auto& s =
            c.prepare("SELECT answered_at / 86400, COUNT(*), SUM(correct) FROM ("
                      " SELECT answered_at, correct FROM answers WHERE user_id = ?1 AND category_code = ?2 "
                      "  AND answered_at >= ?3"
                      " UNION ALL SELECT answered_at, correct FROM training_answers WHERE user_id = ?1 "
                      "  AND category_code = ?2 AND answered_at >= ?3) GROUP BY 1 ORDER BY 1");
        s.with(userId, category, from);
        auto list = json::array();
        while (s.step())
            list.push_back(
                {{"date", dateOf(s.integer(0))}, {"answered", s.integer(1)}, {"correct", s.integer(2)}});
        return list;
    });
}

json ProgressService::goals(std::int64_t userId, const std::string& category) {
    return db_.read([&](Connection& c) {
        requireCategory(c, category);
        auto& s =
            c.prepare("SELECT exam_date, daily_reminder FROM goals WHERE user_id = ? AND category_code = ?");
        s.with(userId, category);
        json goals = {{"examDate", nullptr}, {"dailyReminder", false}};
        if (s.step()) {
            if (!s.isNull(0))
                goals["examDate"] = s.text(0);
            goals["dailyReminder"] = s.integer(1) != 0;
        }
        s.reset();
        return goals;
    });
}

json ProgressService::setGoals(std::int64_t userId, const std::string& category, const json& body) {
    const auto examDate = examDateOf(body);
    const bool reminder = JsonBody::flag(body, "dailyReminder");
    db_.write([&](Connection& c) {
        requireCategory(c, category);
        c.prepare("INSERT INTO goals (user_id, category_code, exam_date, daily_reminder) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT (user_id, category_code) DO UPDATE SET exam_date = excluded.exam_date, "
                  "daily_reminder = excluded.daily_reminder")
            .with(userId, category, examDate, reminder)
            .run();
        // Today's target follows the new exam date.
        DailyPlan::clear(c, userId, category, clock_.now() / day);
    });
    return goals(userId, category);
}

} // namespace velmora
