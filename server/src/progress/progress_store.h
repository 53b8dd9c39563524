#pragma once

#include "learning/learning_store.h"
#include "progress/daily_plan.h"
#include "store/connection.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A chapter with the category's active questions in it.
struct ChapterQuestions {
    std::int64_t id = 0;
    std::string name;
    std::vector<ActiveQuestion> questions;
};

struct FinishedSimulation {
    std::int64_t id = 0;
    std::int64_t questions = 0;
    std::int64_t correct = 0;
    std::int64_t startedAt = 0;
    std::int64_t finishedAt = 0;
    bool passed = false;
    bool passRule = false;
    std::optional<std::int64_t> maxWrong;
    std::optional<std::int64_t> minCorrect;
};

// Every finished simulation of a category, summed.
struct SimulationTotals {
    std::int64_t finished = 0;
    std::int64_t questions = 0;
    std::int64_t correct = 0;
};

struct Goals {
    std::optional<std::string> examDate;
    bool dailyReminder = false;
};

struct ReminderCandidate {
    std::int64_t userId = 0;
    std::string category;
    std::string email;
};

// The figures of the user's progress in a category (answers of every kind count), read from running
// totals kept beside the answers; their goals, the day's plans and the daily reminders sent. Days are
// UTC day numbers.
class ProgressStore {
public:
    // Chapters that hold active questions of the category, in catalogue order; the unsorted chapter is no
    // chapter to learn and is left out.
    static std::vector<ChapterQuestions> chapters(Connection& c, std::int64_t userId,
                                                  const std::string& category);
    // Answers of every kind, summed per chapter of the question as it is now.
    static std::map<std::int64_t, AnswerCount> answersPerChapter(Connection& c, std::int64_t userId,
                                                                 const std::string& category);
    static AnswerCount answersSince(Connection& c, std::int64_t userId, const std::string& category,
                                    std::int64_t fromDay);
    // Days with answers since `fromDay`, oldest first.
    static std::map<std::int64_t, AnswerCount>
    answersPerDay(Connection& c, std::int64_t userId, const std::string& category, std::int64_t fromDay);
    // The latest `count` finished simulations, the latest first.
    static std::vector<FinishedSimulation> lastSimulations(Connection& c, std::int64_t userId,
                                                           const std::string& category, int count);
    static SimulationTotals simulationTotals(Connection& c, std::int64_t userId, const std::string& category);
    static std::map<std::int64_t, std::int64_t>
    simulationsPerDay(Connection& c, std::int64_t userId, const std::string& category, std::int64_t fromDay);

    static std::optional<Goals> goals(Connection& c, std::int64_t userId, const std::string& category);
    static void saveGoals(Connection& c, std::int64_t userId, const std::string& category,
                          const std::optional<std::string>& examDate, bool dailyReminder);

    static std::optional<DailyPlan::Day> plan(Connection& c, std::int64_t userId, const std::string& category,
                                              std::int64_t day);
    static std::map<std::int64_t, DailyPlan::Day>
    plansSince(Connection& c, std::int64_t userId, const std::string& category, std::int64_t fromDay);
    // Stores the day's plan unless one is there already.
    static void keepPlan(Connection& c, std::int64_t userId, const std::string& category, std::int64_t day,
                         const DailyPlan::Day& plan);
    static void clearPlan(Connection& c, std::int64_t userId, const std::string& category, std::int64_t day);

    // Confirmed users with the daily reminder on in an offered category, not yet reminded that day.
    static std::vector<ReminderCandidate> reminderCandidates(Connection& c, std::int64_t day);
    // False when that day's reminder was claimed already.
    static bool claimReminder(Connection& c, std::int64_t userId, const std::string& category,
                              std::int64_t day);
};

} // namespace velmora
