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
#include "progress/progress_store.h"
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

// The category's chapters that hold active questions, in catalogue order, with the user's progress.
std::vector<ChapterFigures> chapterFigures(Connection& c, std::int64_t userId, const std::string& category,
                                           std::int64_t now) {
    std::vector<ChapterFigures> chapters;
    std::map<std::int64_t, std::size_t> index;
    for (const auto& chapter : ProgressStore::chapters(c, userId, category)) {
        index[chapter.id] = chapters.size();
        auto& ch = chapters.emplace_back(ChapterFigures{chapter.id, chapter.name});
        for (const auto& q : chapter.questions) {
            ++ch.total;
            // A training answer makes a question seen like any other; only the others count toward learning.
            ch.seen += q.seen();
            if (!q.progress)
                continue;
            const auto& p = *q.progress;
            const bool learned = QuestionProgress::learned(p.streak, p.lastCorrectAt, now);
            ch.learned += learned;
            ch.open += p.wrongTotal > 0 && !learned;
            ch.due += learned && QuestionProgress::due(p.streak, p.lastCorrectAt, now);
        }
    }
    for (const auto& [chapter, count] : ProgressStore::answersPerChapter(c, userId, category)) {
        const auto at = index.find(chapter);
        if (at != index.end()) {
            chapters[at->second].answers = count.answered;
            chapters[at->second].correct = count.correct;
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

// The latest finished simulations, the latest first.
std::vector<Simulation> simulationsOf(Connection& c, std::int64_t userId, const std::string& category) {
    std::vector<Simulation> list;
    for (const auto& s :
         ProgressStore::lastSimulations(c, userId, category, ProgressService::listedSimulations)) {
        Simulation sim{s.id, s.questions, s.correct, s.startedAt, s.finishedAt, s.passed, std::nullopt};
        if (s.passRule)
            sim.allowedWrong = ExamRules{s.maxWrong, s.minCorrect}.allowedWrong(sim.questions);
        list.push_back(sim);
    }
    return list;
}

json simulationList(const std::vector<Simulation>& simulations) {
    auto list = json::array();
    for (const auto& sim : simulations)
        list.push_back({{"id", sim.id},
                        {"passed", sim.passed},
                        {"correct", sim.correct},
                        {"questionCount", sim.questions},
                        {"finishedAt", IsoTime::format(sim.finishedAt)},
                        {"secondsUsed", sim.finishedAt - sim.startedAt}});
    return list;
}

// The mean of correct answers, as "22,5 din 26".
std::string averageOf(const SimulationTotals& totals) {
    const auto n = double(totals.finished);
    return Percent::text(Percent::rounded(double(totals.correct) / n)) + " din " +
           Percent::text(std::round(double(totals.questions) / n));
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

        // The listed simulations are more than a clean run needs to count.
        static_assert(listedSimulations >= Readiness::simulationsInARow);
        const auto simulations = simulationsOf(c, userId, category);
        std::int64_t cleanInARow = 0;
        while (cleanInARow < std::int64_t(simulations.size()) &&
               simulations[std::size_t(cleanInARow)].clean())
            ++cleanInARow;
        const auto simulationTotals = ProgressStore::simulationTotals(c, userId, category);

        const auto all = ProgressStore::answersSince(c, userId, category, 0);
        const auto week = ProgressStore::answersSince(c, userId, category, today - 6);
        t.answered = ProgressStore::answersSince(c, userId, category, today).answered;
        const auto goals = ProgressStore::goals(c, userId, category);
        t.daysLeft = DailyPlan::daysLeft(goals ? goals->examDate : std::nullopt, today);
        t.plan = ProgressStore::plan(c, userId, category, today);
        const auto since = today - DailyPlan::streakLookBack;
        std::map<std::int64_t, std::int64_t> answeredPerDay;
        for (const auto& [dayNumber, count] : ProgressStore::answersPerDay(c, userId, category, since))
            answeredPerDay[dayNumber] = count.answered;
        const auto simulationsPerDay = ProgressStore::simulationsPerDay(c, userId, category, since);
        const auto simulationsToday = simulationsPerDay.find(today);
        t.simulations = simulationsToday == simulationsPerDay.end() ? 0 : simulationsToday->second;
        t.daysBefore = DailyPlan::daysDoneBefore(today, ProgressStore::plansSince(c, userId, category, since),
                                                 answeredPerDay, simulationsPerDay);

        json r = {{"readinessPct", t.readiness},
                  {"seenPct", Percent::of(seen, total)},
                  {"learnedPct", Percent::of(learned, total)},
                  {"seen", seen},
                  {"learned", learned},
                  {"totalQuestions", total},
                  {"state", Readiness::state(t.readiness, Readiness::weakChapters(shares), cleanInARow,
                                             ExamRules{offered.maxWrong, offered.minCorrect}.any())},
                  {"chapters", seen > 0 || all.answered > 0 ? chapterList(chapters) : json::array()},
                  {"lastSimulations", simulationList(simulations)},
                  {"recommendations", recommendationsOf(open, total - seen, due)}};
        if (all.answered > 0)
            r["correctnessPct"] = Percent::of(all.correct, all.answered);
        if (week.answered > 0)
            r["correctness7dPct"] = Percent::of(week.correct, week.answered);
        if (simulationTotals.finished >= minSimulations)
            r["averageSimulationScore"] = averageOf(simulationTotals);
        return r;
    });
    if (!t.plan) {
        // The day's first look fixes its plan; a concurrent first look may have fixed it already.
        t.plan = db_.write([&](Connection& c) {
            ProgressStore::keepPlan(c, userId, category, today,
                                    DailyPlan::compute(t.unlearned, t.readiness, t.daysLeft));
            return *ProgressStore::plan(c, userId, category, today);
        });
    }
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
        const auto from = today - days + 1;
        auto list = json::array();
        for (const auto& [dayNumber, count] : ProgressStore::answersPerDay(c, userId, category, from))
            list.push_back(
                {{"date", dateOf(dayNumber)}, {"answered", count.answered}, {"correct", count.correct}});
        return list;
    });
}

json ProgressService::goals(std::int64_t userId, const std::string& category) {
    return db_.read([&](Connection& c) {
        requireCategory(c, category);
        json answer = {{"examDate", nullptr}, {"dailyReminder", false}};
        if (const auto goals = ProgressStore::goals(c, userId, category)) {
            if (goals->examDate)
                answer["examDate"] = *goals->examDate;
            answer["dailyReminder"] = goals->dailyReminder;
        }
        return answer;
    });
}

json ProgressService::setGoals(std::int64_t userId, const std::string& category, const json& body) {
    const auto examDate = examDateOf(body);
    const bool reminder = JsonBody::flag(body, "dailyReminder");
    db_.write([&](Connection& c) {
        requireCategory(c, category);
        ProgressStore::saveGoals(c, userId, category, examDate, reminder);
        // Today's target follows the new exam date.
        ProgressStore::clearPlan(c, userId, category, clock_.now() / day);
    });
    return goals(userId, category);
}

} // namespace velmora
