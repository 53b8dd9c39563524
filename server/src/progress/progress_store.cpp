#include "progress/progress_store.h"

namespace velmora {

std::vector<ChapterQuestions> ProgressStore::chapters(Connection& c, std::int64_t userId,
                                                      const std::string& category) {
    auto& s = c.prepare(std::string("SELECT ") + LearningStore::activeColumns +
                        ", ch.name FROM questions q "
                        "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ?1 "
                        "JOIN chapters ch ON ch.id = q.chapter_id AND ch.unsorted = 0 "
                        "LEFT JOIN question_progress p ON p.question_id = q.id AND p.user_id = ?2 "
                        "WHERE q.active = 1 ORDER BY ch.position, ch.id");
    s.with(category, userId);
    std::vector<ChapterQuestions> chapters;
    while (s.step()) {
        auto question = LearningStore::activeQuestion(s, 0);
        if (chapters.empty() || chapters.back().id != question.chapterId)
            chapters.push_back({question.chapterId, s.text(7), {}});
        chapters.back().questions.push_back(std::move(question));
    }
    return chapters;
}

std::map<std::int64_t, AnswerCount> ProgressStore::answersPerChapter(Connection& c, std::int64_t userId,
                                                                     const std::string& category) {
    auto& s = c.prepare("SELECT q.chapter_id, SUM(t.answered), SUM(t.correct) FROM answer_totals t "
                        "JOIN questions q ON q.id = t.question_id "
                        "WHERE t.user_id = ? AND t.category_code = ? GROUP BY 1");
    s.with(userId, category);
    std::map<std::int64_t, AnswerCount> chapters;
    while (s.step())
        chapters[s.integer(0)] = {s.integer(1), s.integer(2)};
    return chapters;
}

AnswerCount ProgressStore::answersSince(Connection& c, std::int64_t userId, const std::string& category,
                                        std::int64_t fromDay) {
    auto& s = c.prepare("SELECT COALESCE(SUM(answered), 0), COALESCE(SUM(correct), 0) FROM progress_days "
                        "WHERE user_id = ? AND category_code = ? AND day >= ?");
    s.with(userId, category, fromDay);
    s.step();
    AnswerCount count{s.integer(0), s.integer(1)};
    s.reset();
    return count;
}

std::map<std::int64_t, AnswerCount> ProgressStore::answersPerDay(Connection& c, std::int64_t userId,
                                                                 const std::string& category,
                                                                 std::int64_t fromDay) {
    auto& s = c.prepare("SELECT day, answered, correct FROM progress_days "
                        "WHERE user_id = ? AND category_code = ? AND day >= ? AND answered > 0 ORDER BY day");
    s.with(userId, category, fromDay);
    std::map<std::int64_t, AnswerCount> days;
    while (s.step())
        days[s.integer(0)] = {s.integer(1), s.integer(2)};
    return days;
}

std::vector<FinishedSimulation> ProgressStore::lastSimulations(Connection& c, std::int64_t userId,
                                                               const std::string& category, int count) {
    auto& s = c.prepare("SELECT e.id, COUNT(eq.position), COALESCE(SUM(eq.correct), 0), e.started_at, "
                        "e.finished_at, e.passed, e.pass_rule, e.max_wrong, e.min_correct FROM ("
                        " SELECT * FROM exams WHERE user_id = ? AND category_code = ? AND mode = 'simulare' "
                        " AND finished_at IS NOT NULL "
                        " AND EXISTS (SELECT 1 FROM exam_questions WHERE exam_id = exams.id) "
                        " ORDER BY finished_at DESC, id DESC LIMIT ?) e "
                        "JOIN exam_questions eq ON eq.exam_id = e.id "
                        "GROUP BY e.id ORDER BY e.finished_at DESC, e.id DESC");
    s.with(userId, category, count);
    std::vector<FinishedSimulation> list;
    while (s.step())
        list.push_back({s.integer(0), s.integer(1), s.integer(2), s.integer(3), s.integer(4),
                        s.integer(5) == 1, s.integer(6) != 0, s.optInteger(7), s.optInteger(8)});
    return list;
}

SimulationTotals ProgressStore::simulationTotals(Connection& c, std::int64_t userId,
                                                 const std::string& category) {
    auto& s = c.prepare("SELECT finished, questions, correct FROM simulation_totals "
                        "WHERE user_id = ? AND category_code = ?");
    s.with(userId, category);
    SimulationTotals totals;
    if (s.step())
        totals = {s.integer(0), s.integer(1), s.integer(2)};
    s.reset();
    return totals;
}

std::map<std::int64_t, std::int64_t> ProgressStore::simulationsPerDay(Connection& c, std::int64_t userId,
                                                                      const std::string& category,
                                                                      std::int64_t fromDay) {
    auto& s = c.prepare("SELECT day, simulations FROM progress_days "
                        "WHERE user_id = ? AND category_code = ? AND day >= ? AND simulations > 0");
    s.with(userId, category, fromDay);
    std::map<std::int64_t, std::int64_t> days;
    while (s.step())
        days[s.integer(0)] = s.integer(1);
    return days;
}

std::optional<Goals> ProgressStore::goals(Connection& c, std::int64_t userId, const std::string& category) {
    auto& s =
        c.prepare("SELECT exam_date, daily_reminder FROM goals WHERE user_id = ? AND category_code = ?");
    s.with(userId, category);
    std::optional<Goals> goals;
    if (s.step())
        goals = Goals{s.optText(0), s.integer(1) != 0};
    s.reset();
    return goals;
}

void ProgressStore::saveGoals(Connection& c, std::int64_t userId, const std::string& category,
                              const std::optional<std::string>& examDate, bool dailyReminder) {
    c.prepare("INSERT INTO goals (user_id, category_code, exam_date, daily_reminder) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (user_id, category_code) DO UPDATE SET exam_date = excluded.exam_date, "
              "daily_reminder = excluded.daily_reminder")
        .with(userId, category, examDate, dailyReminder)
        .run();
}

std::optional<DailyPlan::Day> ProgressStore::plan(Connection& c, std::int64_t userId,
                                                  const std::string& category, std::int64_t day) {
    auto& s = c.prepare("SELECT target, simulation_required FROM daily_plans "
                        "WHERE user_id = ? AND category_code = ? AND day = ?");
    s.with(userId, category, day);
    std::optional<DailyPlan::Day> plan;
    if (s.step())
        plan = DailyPlan::Day{s.integer(0), s.integer(1) != 0};
    s.reset();
    return plan;
}

std::map<std::int64_t, DailyPlan::Day> ProgressStore::plansSince(Connection& c, std::int64_t userId,
                                                                 const std::string& category,
                                                                 std::int64_t fromDay) {
    auto& s = c.prepare("SELECT day, target, simulation_required FROM daily_plans "
                        "WHERE user_id = ? AND category_code = ? AND day >= ?");
    s.with(userId, category, fromDay);
    std::map<std::int64_t, DailyPlan::Day> plans;
    while (s.step())
        plans[s.integer(0)] = DailyPlan::Day{s.integer(1), s.integer(2) != 0};
    return plans;
}

void ProgressStore::keepPlan(Connection& c, std::int64_t userId, const std::string& category,
                             std::int64_t day, const DailyPlan::Day& plan) {
    c.prepare("INSERT OR IGNORE INTO daily_plans (user_id, category_code, day, target, simulation_required) "
              "VALUES (?, ?, ?, ?, ?)")
        .with(userId, category, day, plan.target, plan.simulationRequired)
        .run();
}

void ProgressStore::clearPlan(Connection& c, std::int64_t userId, const std::string& category,
                              std::int64_t day) {
    c.prepare("DELETE FROM daily_plans WHERE user_id = ? AND category_code = ? AND day = ?")
        .with(userId, category, day)
        .run();
}

std::vector<ReminderCandidate> ProgressStore::reminderCandidates(Connection& c, std::int64_t day) {
    auto& s = c.prepare("SELECT g.user_id, g.category_code, u.email FROM goals g "
                        "JOIN users u ON u.id = g.user_id AND u.email_verified = 1 "
                        "JOIN categories k ON k.code = g.category_code AND k.active = 1 "
                        "WHERE g.daily_reminder = 1 AND NOT EXISTS (SELECT 1 FROM reminders_sent r "
                        " WHERE r.user_id = g.user_id AND r.category_code = g.category_code AND r.day = ?) "
                        "ORDER BY g.user_id, g.category_code");
    s.with(day);
    std::vector<ReminderCandidate> list;
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.text(2)});
    return list;
}

bool ProgressStore::claimReminder(Connection& c, std::int64_t userId, const std::string& category,
                                  std::int64_t day) {
    return c.prepare("INSERT OR IGNORE INTO reminders_sent (user_id, category_code, day) VALUES (?, ?, ?)")
               .with(userId, category, day)
               .run() > 0;
}

} // namespace velmora
