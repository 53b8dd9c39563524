/*
 * Reads and writes three tables through a connection the caller supplies: the question list of
 * each category and day, the guests' runs, and the answers given in them. A run is keyed by its
 * token hash, which open() stores and the later calls look up by. The deadline is only stored and
 * handed back here, so comparing it with the clock is up to the caller.
 */
#include "exams/trial_store.h"

namespace velmora {

std::vector<std::int64_t> TrialStore::test(Connection& c, const std::string& category, std::int64_t day) {
    auto& s = c.prepare(
        "SELECT question_id FROM trial_tests WHERE category_code = ? AND day = ? ORDER BY position");
    s.with(category, day);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

void TrialStore::fixTest(Connection& c, const std::string& category, std::int64_t day,
                         const std::vector<std::int64_t>& questionIds) {
    auto& add = c.prepare("INSERT INTO trial_tests (category_code, day, position, question_id) "
                          "VALUES (?, ?, ?, ?)");
    // The index becomes the position test() sorts by: {42, 7} is stored at positions 0 and 1 and
    // read back in that order.
    for (std::size_t i = 0; i < questionIds.size(); ++i) {
        add.with(category, day, std::int64_t(i), questionIds[i]).run();
        // One prepared statement serves the whole loop, so it is reset before the next values are
        // bound.
        add.reset();
    }
}

void TrialStore::open(Connection& c, const std::string& tokenHash, const std::string& category,
                      std::int64_t day, std::int64_t deadlineAt, std::int64_t expiresAt) {
    c.prepare("INSERT INTO trial_sessions (token_hash, category_code, day, deadline_at, expires_at) "
              "VALUES (?, ?, ?, ?, ?)")
        .with(tokenHash, category, day, deadlineAt, expiresAt)
        .run();
}

void TrialStore::removeExpired(Connection& c, std::int64_t now) {
    // Strictly less, to match the >= in session(): a run with expires_at 1000 is still found at
    // 1000 and removed from 1001 on.
    c.prepare("DELETE FROM trial_sessions WHERE expires_at < ?").with(now).run();
}

std::optional<TrialSession> TrialStore::session(Connection& c, const std::string& tokenHash,
                                                std::int64_t now) {
    auto& s = c.prepare("SELECT category_code, day, deadline_at, finished_at FROM trial_sessions "
                        "WHERE token_hash = ? AND expires_at >= ?");
    s.with(tokenHash, now);
    std::optional<TrialSession> session;
    // An unknown hash and an expired run both give no row, so the caller cannot tell them apart. A
    // null finished_at means the run is still open.
    if (s.step())
        session = TrialSession{s.text(0), s.integer(1), s.integer(2), !s.isNull(3)};
    // At most one row is read, so the statement is reset rather than left in the middle of its
    // result.
    s.reset();
    return session;
}

void TrialStore::finish(Connection& c, const std::string& tokenHash, std::int64_t now) {
    // COALESCE keeps the first time: a run finished at 500 and again at 800 still holds 500.
    c.prepare("UPDATE trial_sessions SET finished_at = COALESCE(finished_at, ?) WHERE token_hash = ?")
        .with(now, tokenHash)
        .run();
}

std::optional<TrialAnswer> TrialStore::answer(Connection& c, const std::string& tokenHash,
                                              std::int64_t questionId) {
    auto& s =
        c.prepare("SELECT selected, correct FROM trial_answers WHERE token_hash = ? AND question_id = ?");
    s.with(tokenHash, questionId);
    // Stays empty when the question has no answer yet in this run, which differs from an answer
    // stored as wrong.
    std::optional<TrialAnswer> given;
    if (s.step())
        given = TrialAnswer{s.text(0), s.integer(1) != 0};
    s.reset();
    return given;
}

void TrialStore::recordAnswer(Connection& c, const std::string& tokenHash, std::int64_t questionId,
                              const std::string& selected, bool correct) {
    c.prepare("INSERT INTO trial_answers (token_hash, question_id, selected, correct) VALUES (?, ?, ?, ?)")
        .with(tokenHash, questionId, selected, correct)
        .run();
}

} // namespace velmora
