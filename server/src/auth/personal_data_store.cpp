#include "auth/personal_data_store.h"

#include "core/iso_time.h"

#include <initializer_list>

namespace velmora {

using nlohmann::json;

namespace {

enum class Kind { number, text, flag, time, day };

struct Column {
    const char* key;
    Kind kind;
};

json valueOf(const Statement& s, int column, Kind kind) {
    if (s.isNull(column))
        return nullptr;
    switch (kind) {
    case Kind::number:
        return s.integer(column);
    case Kind::text:
        return s.text(column);
    case Kind::flag:
        return s.integer(column) != 0;
    case Kind::time:
        return IsoTime::format(s.integer(column));
    case Kind::day:
        return IsoTime::format(s.integer(column) * 24 * 3600).substr(0, 10);
    }
    return nullptr;
}

// The rows of a query whose only parameter is an id, one object per row.
json list(Connection& c, const char* sql, std::int64_t id, std::initializer_list<Column> columns) {
    auto& s = c.prepare(sql);
    s.with(id);
    auto rows = json::array();
    while (s.step()) {
        json row = json::object();
        int column = 0;
        for (const auto& [key, kind] : columns)
            row[key] = valueOf(s, column++, kind);
        rows.push_back(std::move(row));
    }
    return rows;
}

constexpr Kind number = Kind::number, text = Kind::text, flag = Kind::flag, time = Kind::time,
               day = Kind::day;

} // namespace

json PersonalDataStore::rows(Connection& c, std::int64_t userId) {
    json out;
    out["sessions"] = list(c,
                           "SELECT id, device_name, device_type, ip, created_at, last_used_at, revoked_at "
                           "FROM sessions WHERE user_id = ? ORDER BY id",
                           userId,
                           {{"id", number},
                            {"deviceName", text},
                            {"deviceType", text},
                            {"ip", text},
                            {"createdAt", time},
                            {"lastUsedAt", time},
                            {"revokedAt", time}});
    out["trustedDevices"] =
        list(c, "SELECT created_at, expires_at FROM trusted_devices WHERE user_id = ? ORDER BY created_at",
             userId, {{"createdAt", time}, {"expiresAt", time}});
    out["signInChallenges"] =
        list(c, "SELECT expires_at, attempts FROM login_challenges WHERE user_id = ? ORDER BY expires_at",
             userId, {{"expiresAt", time}, {"attempts", number}});
    out["emailCodes"] =
        list(c, "SELECT purpose, expires_at, attempts FROM email_codes WHERE user_id = ? ORDER BY purpose",
             userId, {{"purpose", text}, {"expiresAt", time}, {"attempts", number}});
    out["backupCodes"] =
        list(c, "SELECT used_at FROM backup_codes WHERE user_id = ? ORDER BY id", userId, {{"usedAt", time}});
    out["emailLinks"] =
        list(c, "SELECT purpose, email, expires_at FROM link_tokens WHERE user_id = ? ORDER BY expires_at",
             userId, {{"purpose", text}, {"email", text}, {"expiresAt", time}});

    out["exams"] = list(c,
                        "SELECT id, category_code, mode, chapter_id, started_at, deadline_at, finished_at, "
                        "finish_reason, passed FROM exams WHERE user_id = ? ORDER BY id",
                        userId,
                        {{"id", number},
                         {"category", text},
                         {"mode", text},
                         {"chapterId", number},
                         {"startedAt", time},
                         {"deadlineAt", time},
                         {"finishedAt", time},
                         {"finishReason", text},
                         {"passed", flag}});
    for (auto& exam : out["exams"])
        exam["questions"] =
            list(c,
                 "SELECT position, question_id, selected, correct, answered_at, late_selected "
                 "FROM exam_questions WHERE exam_id = ? ORDER BY position",
                 exam["id"].get<std::int64_t>(),
                 {{"position", number},
                  {"questionId", number},
                  {"selected", text},
                  {"correct", flag},
                  {"answeredAt", time},
                  {"lateSelected", text}});
    out["answers"] = list(c,
                          "SELECT question_id, category_code, source, correct, answered_at FROM answers "
                          "WHERE user_id = ? ORDER BY id",
                          userId,
                          {{"questionId", number},
                           {"category", text},
                           {"source", text},
                           {"correct", flag},
                           {"answeredAt", time}});
    out["trainingAnswers"] = list(c,
                                  "SELECT category_code, domain_id, question_id, correct, answered_at "
                                  "FROM training_answers WHERE user_id = ? ORDER BY id",
                                  userId,
                                  {{"category", text},
                                   {"domainId", number},
                                   {"questionId", number},
                                   {"correct", flag},
                                   {"answeredAt", time}});
    out["servedQuestions"] =
        list(c,
             "SELECT source, question_id, domain_id, selected FROM served_questions "
             "WHERE user_id = ? ORDER BY source, question_id",
             userId, {{"source", text}, {"questionId", number}, {"domainId", number}, {"selected", text}});
    out["questionProgress"] = list(c,
                                   "SELECT question_id, streak, wrong_total, last_answer_at, last_correct_at "
                                   "FROM question_progress WHERE user_id = ? ORDER BY question_id",
                                   userId,
                                   {{"questionId", number},
                                    {"streak", number},
                                    {"wrongTotal", number},
                                    {"lastAnswerAt", time},
                                    {"lastCorrectAt", time}});

    out["answerTotals"] =
        list(c,
             "SELECT category_code, question_id, answered, correct FROM answer_totals "
             "WHERE user_id = ? ORDER BY category_code, question_id",
             userId, {{"category", text}, {"questionId", number}, {"answered", number}, {"correct", number}});
    out["progressDays"] = list(c,
                               "SELECT category_code, day, answered, correct, simulations FROM progress_days "
                               "WHERE user_id = ? ORDER BY category_code, day",
                               userId,
                               {{"category", text},
                                {"date", day},
                                {"answered", number},
                                {"correct", number},
                                {"simulations", number}});
    out["simulationTotals"] =
        list(c,
             "SELECT category_code, finished, questions, correct FROM simulation_totals "
             "WHERE user_id = ? ORDER BY category_code",
             userId, {{"category", text}, {"finished", number}, {"questions", number}, {"correct", number}});
    out["goals"] = list(c,
                        "SELECT category_code, exam_date, daily_reminder FROM goals WHERE user_id = ? "
                        "ORDER BY category_code",
                        userId, {{"category", text}, {"examDate", text}, {"dailyReminder", flag}});
    out["dailyPlans"] =
        list(c,
             "SELECT category_code, day, target, simulation_required FROM daily_plans "
             "WHERE user_id = ? ORDER BY category_code, day",
             userId, {{"category", text}, {"date", day}, {"target", number}, {"simulationRequired", flag}});
    out["remindersSent"] = list(c,
                                "SELECT category_code, day FROM reminders_sent WHERE user_id = ? "
                                "ORDER BY category_code, day",
                                userId, {{"category", text}, {"date", day}});

    out["questionReports"] = list(
        c,
        "SELECT id, question_id, text, created_at, closed_at FROM question_reports "
        "WHERE user_id = ? ORDER BY id",
        userId,
        {{"id", number}, {"questionId", number}, {"text", text}, {"createdAt", time}, {"closedAt", time}});
    out["closedReports"] = list(c,
                                "SELECT id, question_id, closed_at FROM question_reports WHERE closed_by = ? "
                                "ORDER BY id",
                                userId, {{"id", number}, {"questionId", number}, {"closedAt", time}});
    out["adminActions"] =
        list(c,
             "SELECT type, target_id, details, created_at FROM admin_audit "
             "WHERE admin_id = ? ORDER BY id",
             userId, {{"type", text}, {"targetId", text}, {"details", text}, {"createdAt", time}});
    return out;
}

void PersonalDataStore::erase(Connection& c, const UserRecord& user) {
    c.prepare("DELETE FROM question_reports WHERE user_id = ?").with(user.id).run();
    c.prepare("UPDATE question_reports SET closed_by = NULL WHERE closed_by = ?").with(user.id).run();
    // The log keeps what was done, not by or to whom.
    c.prepare("UPDATE admin_audit SET admin_id = 0, admin_email = NULL WHERE admin_id = ?")
        .with(user.id)
        .run();
    c.prepare("UPDATE admin_audit SET target_id = NULL WHERE type LIKE 'admin\\_user\\_%' ESCAPE '\\' "
              "AND target_id = ?")
        .with(std::to_string(user.id))
        .run();
    auto& address = c.prepare(
        "UPDATE admin_audit SET details = replace(details, ?1, 'cont șters') WHERE instr(details, ?1) > 0");
    for (const auto& email : {std::optional(user.email), user.pendingEmail}) {
        if (!email)
            continue;
        address.with(*email).run();
        address.reset();
    }
}

} // namespace velmora
