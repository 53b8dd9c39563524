#include "store/schema.h"

#include "store/connection.h"
#include "store/database_error.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace velmora {

namespace {

// Running totals behind the progress figures, so that reading them does not grow with the answers.
// Answers of every kind (the answers table and training answers) count; a simulation counts when it ends.
constexpr const char* progressTotals = R"sql(
CREATE TABLE answer_totals (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    answered INTEGER NOT NULL,
    correct INTEGER NOT NULL,
    PRIMARY KEY (user_id, category_code, question_id)
) WITHOUT ROWID;

CREATE TABLE progress_days (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL,
    day INTEGER NOT NULL,
    answered INTEGER NOT NULL DEFAULT 0,
    correct INTEGER NOT NULL DEFAULT 0,
    simulations INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, category_code, day)
) WITHOUT ROWID;

CREATE TABLE simulation_totals (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL,
    finished INTEGER NOT NULL,
    questions INTEGER NOT NULL,
    correct INTEGER NOT NULL,
    PRIMARY KEY (user_id, category_code)
) WITHOUT ROWID;

CREATE TRIGGER answers_total AFTER INSERT ON answers BEGIN
    INSERT INTO answer_totals (user_id, category_code, question_id, answered, correct)
    VALUES (NEW.user_id, NEW.category_code, NEW.question_id, 1, NEW.correct)
    ON CONFLICT (user_id, category_code, question_id) DO UPDATE SET
        answered = answered + 1, correct = correct + excluded.correct;
    INSERT INTO progress_days (user_id, category_code, day, answered, correct)
    VALUES (NEW.user_id, NEW.category_code, NEW.answered_at / 86400, 1, NEW.correct)
    ON CONFLICT (user_id, category_code, day) DO UPDATE SET
        answered = answered + 1, correct = correct + excluded.correct;
END;

CREATE TRIGGER training_answers_total AFTER INSERT ON training_answers BEGIN
    INSERT INTO answer_totals (user_id, category_code, question_id, answered, correct)
    VALUES (NEW.user_id, NEW.category_code, NEW.question_id, 1, NEW.correct)
    ON CONFLICT (user_id, category_code, question_id) DO UPDATE SET
        answered = answered + 1, correct = correct + excluded.correct;
    INSERT INTO progress_days (user_id, category_code, day, answered, correct)
    VALUES (NEW.user_id, NEW.category_code, NEW.answered_at / 86400, 1, NEW.correct)
    ON CONFLICT (user_id, category_code, day) DO UPDATE SET
        answered = answered + 1, correct = correct + excluded.correct;
END;

CREATE TRIGGER simulations_total AFTER UPDATE OF finished_at ON exams
WHEN NEW.mode = 'simulare' AND OLD.finished_at IS NULL AND NEW.finished_at IS NOT NULL BEGIN
    INSERT INTO progress_days (user_id, category_code, day, simulations)
    VALUES (NEW.user_id, NEW.category_code, NEW.finished_at / 86400, 1)
    ON CONFLICT (user_id, category_code, day) DO UPDATE SET simulations = simulations + 1;
    INSERT INTO simulation_totals (user_id, category_code, finished, questions, correct)
    SELECT NEW.user_id, NEW.category_code, 1, COUNT(*), COALESCE(SUM(correct), 0) FROM exam_questions
    WHERE exam_id = NEW.id HAVING COUNT(*) > 0
    ON CONFLICT (user_id, category_code) DO UPDATE SET
        finished = finished + 1, questions = questions + excluded.questions, correct = correct + excluded.correct;
END;
)sql";

// Counts the totals above from the answers and simulations that came before them.
constexpr const char* progressTotalsCount = R"sql(
INSERT INTO answer_totals (user_id, category_code, question_id, answered, correct)
SELECT user_id, category_code, question_id, COUNT(*), SUM(correct) FROM (
    SELECT user_id, category_code, question_id, correct FROM answers
    UNION ALL SELECT user_id, category_code, question_id, correct FROM training_answers)
GROUP BY 1, 2, 3;

INSERT INTO progress_days (user_id, category_code, day, answered, correct)
SELECT user_id, category_code, answered_at / 86400, COUNT(*), SUM(correct) FROM (
    SELECT user_id, category_code, answered_at, correct FROM answers
    UNION ALL SELECT user_id, category_code, answered_at, correct FROM training_answers)
GROUP BY 1, 2, 3;

INSERT INTO progress_days (user_id, category_code, day, simulations)
SELECT user_id, category_code, finished_at / 86400, COUNT(*) FROM exams
WHERE mode = 'simulare' AND finished_at IS NOT NULL GROUP BY 1, 2, 3
ON CONFLICT (user_id, category_code, day) DO UPDATE SET simulations = excluded.simulations;

INSERT INTO simulation_totals (user_id, category_code, finished, questions, correct)
SELECT e.user_id, e.category_code, COUNT(*), SUM(q.questions), SUM(q.correct) FROM exams e
JOIN (SELECT exam_id, COUNT(*) AS questions, COALESCE(SUM(correct), 0) AS correct FROM exam_questions
      GROUP BY exam_id) q ON q.exam_id = e.id
WHERE e.mode = 'simulare' AND e.finished_at IS NOT NULL GROUP BY 1, 2;
)sql";

// True when the table has that column.
bool hasColumn(Connection& c, const std::string& table, const std::string& column) {
    auto& s = c.prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    s.with(table, column);
    const bool found = s.step();
    s.reset();
    return found;
}

// Gives the table's key AUTOINCREMENT, so that the id of a deleted row is never handed out again, nor
// one the administration log still names (`highestNamed`, an SQL query). SQLite cannot add it in place:
// the table is built anew with the same columns, rows, indexes and triggers; the rows that refer to it
// keep their ids. Skipped when the table has it already.
void neverReuseIds(Connection& c, const std::string& table, const std::string& highestNamed) {
    auto& definition = c.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    definition.with(table);
    if (!definition.step())
        throw DatabaseError("no table " + table + " to rebuild");
    std::string sql = definition.text(0);
    definition.reset();
    if (sql.find("AUTOINCREMENT") != std::string::npos)
        return;
    const std::string key = "id INTEGER PRIMARY KEY";
    const auto at = sql.find(key);
    const auto columns = sql.find('(');
    if (at == std::string::npos || columns == std::string::npos || columns > at)
        throw DatabaseError("table " + table + " has no integer key to rebuild");
    sql.insert(at + key.size(), " AUTOINCREMENT");
    const std::string rebuilt = table + "_rebuilt";

    std::vector<std::string> dependents;
    auto& dependent = c.prepare("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', "
                                "'trigger') AND sql IS NOT NULL");
    dependent.with(table);
    while (dependent.step())
        dependents.push_back(dependent.text(0));

    c.exec("CREATE TABLE " + rebuilt + " " + sql.substr(columns));
    c.exec("INSERT INTO " + rebuilt + " SELECT * FROM " + table);
    c.exec("DROP TABLE " + table);
    c.exec("ALTER TABLE " + rebuilt + " RENAME TO " + table);
    for (const auto& statement : dependents)
        c.exec(statement);
    c.prepare("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, 0 "
              "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)")
        .with(table)
        .run();
    c.prepare("UPDATE sqlite_sequence SET seq = max(seq, COALESCE((" + highestNamed + "), 0)) WHERE name = ?")
        .with(table)
        .run();
}

// Ids are never reused, and each log entry keeps its author's address of the time, so that the log never
// shows one account's actions under another.
void keepIdsAndAuthors(Connection& c) {
    neverReuseIds(c, "users",
                  "SELECT max(max(admin_id), COALESCE(max(CASE WHEN type LIKE 'admin\\_user\\_%' ESCAPE '\\' "
                  "THEN CAST(target_id AS INTEGER) END), 0)) FROM admin_audit");
    neverReuseIds(c, "chapters",
                  "SELECT max(CAST(target_id AS INTEGER)) FROM admin_audit "
                  "WHERE type LIKE 'admin\\_chapter\\_%' ESCAPE '\\' OR type = 'admin_question_move'");
    neverReuseIds(c, "tags",
                  "SELECT max(CAST(target_id AS INTEGER)) FROM admin_audit "
                  "WHERE type LIKE 'admin\\_tag\\_%' ESCAPE '\\'");
    if (!hasColumn(c, "admin_audit", "admin_email"))
        c.exec("ALTER TABLE admin_audit ADD COLUMN admin_email TEXT");
}

// Work SQL alone cannot do, run by migration number in that migration's transaction, before its SQL.
const std::map<int, void (*)(Connection&)> migrationCode = {{13, keepIdsAndAuthors}};

// Append new migrations at the end; never edit one that has shipped.
const std::array<std::string, 14> migrations = {
    R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);

CREATE TABLE categories (
    code TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    question_count INTEGER,
    duration_minutes INTEGER,
    max_wrong INTEGER,
    min_correct INTEGER,
    active INTEGER NOT NULL DEFAULT 1,
    position INTEGER NOT NULL
);

CREATE TABLE domains (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    position INTEGER NOT NULL
);

CREATE TABLE chapters (
    id INTEGER PRIMARY KEY,
    code TEXT,
    name TEXT NOT NULL,
    slug TEXT,
    description TEXT,
    legal_reference TEXT,
    domain_id INTEGER REFERENCES domains(id) ON DELETE SET NULL,
    position INTEGER NOT NULL
);

CREATE TABLE chapter_categories (
    chapter_id INTEGER NOT NULL REFERENCES chapters(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    PRIMARY KEY (chapter_id, category_code)
);

CREATE TABLE category_weights (
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    chapter_id INTEGER NOT NULL REFERENCES chapters(id) ON DELETE CASCADE,
    weight REAL NOT NULL,
    PRIMARY KEY (category_code, chapter_id)
);

CREATE TABLE tags (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL
);

CREATE TABLE questions (
    id INTEGER PRIMARY KEY,
    slug TEXT,
    chapter_id INTEGER NOT NULL REFERENCES chapters(id),
    text TEXT NOT NULL,
    option_a TEXT NOT NULL,
    option_b TEXT NOT NULL,
    option_c TEXT NOT NULL,
    correct_answers TEXT NOT NULL,
    explanation TEXT,
    legal_reference TEXT,
    image TEXT,
    active INTEGER NOT NULL DEFAULT 1,
    version INTEGER NOT NULL DEFAULT 1,
    updated_at INTEGER
);
CREATE INDEX questions_chapter ON questions(chapter_id);

CREATE TABLE question_categories (
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    PRIMARY KEY (question_id, category_code)
);
CREATE INDEX question_categories_category ON question_categories(category_code, question_id);

CREATE TABLE question_tags (
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (question_id, tag_id)
);

CREATE TABLE question_videos (
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    video TEXT NOT NULL,
    PRIMARY KEY (question_id, position)
);

CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    pending_email TEXT,
    display_name TEXT,
    password_hash TEXT,
    email_verified INTEGER NOT NULL DEFAULT 0,
    role TEXT NOT NULL DEFAULT 'USER',
    created_at INTEGER NOT NULL,
    failed_logins INTEGER NOT NULL DEFAULT 0,
    locked_until INTEGER,
    two_factor_email INTEGER NOT NULL DEFAULT 0,
    totp_enabled INTEGER NOT NULL DEFAULT 0,
    totp_secret TEXT,
    totp_pending_secret TEXT,
    totp_last_step INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device_name TEXT,
    device_type TEXT,
    ip TEXT,
    created_at INTEGER NOT NULL,
    last_used_at INTEGER NOT NULL,
    revoked_at INTEGER
);
CREATE INDEX sessions_user ON sessions(user_id);

CREATE TABLE refresh_tokens (
    token_hash TEXT PRIMARY KEY,
    session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL,
    used_at INTEGER
);
CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id);

CREATE TABLE access_tokens (
    token_hash TEXT PRIMARY KEY,
    session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE INDEX access_tokens_session ON access_tokens(session_id);

CREATE TABLE login_challenges (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE email_codes (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    purpose TEXT NOT NULL,
    code_hash TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, purpose)
);

CREATE TABLE backup_codes (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    code_hash TEXT NOT NULL,
    used_at INTEGER
);
CREATE INDEX backup_codes_user ON backup_codes(user_id);

CREATE TABLE trusted_devices (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL
);

CREATE TABLE link_tokens (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    purpose TEXT NOT NULL,
    email TEXT,
    expires_at INTEGER NOT NULL
);
CREATE INDEX link_tokens_user ON link_tokens(user_id, purpose);

CREATE TABLE security_events (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    type TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    ip TEXT,
    details TEXT
);
CREATE INDEX security_events_user ON security_events(user_id, id);
)sql",
    R"sql(
CREATE TABLE exams (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    mode TEXT NOT NULL,
    chapter_id INTEGER REFERENCES chapters(id) ON DELETE SET NULL,
    max_wrong INTEGER,
    min_correct INTEGER,
    pass_rule INTEGER NOT NULL,
    stops_early INTEGER NOT NULL,
    reveals_answers INTEGER NOT NULL,
    started_at INTEGER NOT NULL,
    deadline_at INTEGER,
    finished_at INTEGER,
    finish_reason TEXT,
    passed INTEGER
);
CREATE INDEX exams_user ON exams(user_id, id);

CREATE TABLE exam_questions (
    exam_id INTEGER NOT NULL REFERENCES exams(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    selected TEXT,
    correct INTEGER,
    answered_at INTEGER,
    reply TEXT,
    PRIMARY KEY (exam_id, position),
    UNIQUE (exam_id, question_id)
);

CREATE TABLE answers (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL,
    source TEXT NOT NULL,
    correct INTEGER NOT NULL,
    answered_at INTEGER NOT NULL
);
CREATE INDEX answers_user ON answers(user_id, answered_at);
CREATE INDEX answers_question ON answers(question_id);

CREATE TABLE question_progress (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    streak INTEGER NOT NULL,
    wrong_total INTEGER NOT NULL,
    last_answer_at INTEGER NOT NULL,
    last_correct_at INTEGER,
    PRIMARY KEY (user_id, question_id)
);

CREATE TABLE question_stats (
    question_id INTEGER PRIMARY KEY REFERENCES questions(id) ON DELETE CASCADE,
    answered INTEGER NOT NULL,
    wrong INTEGER NOT NULL
);
)sql",
    R"sql(
CREATE TABLE trial_tests (
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    position INTEGER NOT NULL,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    PRIMARY KEY (category_code, day, position)
);

CREATE TABLE trial_sessions (
    token_hash TEXT PRIMARY KEY,
    category_code TEXT NOT NULL,
    day INTEGER NOT NULL,
    deadline_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    finished_at INTEGER
);
CREATE INDEX trial_sessions_expiry ON trial_sessions(expires_at);

CREATE TABLE trial_answers (
    token_hash TEXT NOT NULL REFERENCES trial_sessions(token_hash) ON DELETE CASCADE,
    question_id INTEGER NOT NULL,
    selected TEXT NOT NULL,
    correct INTEGER NOT NULL,
    PRIMARY KEY (token_hash, question_id)
);
)sql",
    R"sql(
CREATE TABLE training_answers (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL,
    domain_id INTEGER,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    correct INTEGER NOT NULL,
    answered_at INTEGER NOT NULL
);
CREATE INDEX training_answers_scope ON training_answers(user_id, category_code, domain_id, id);
)sql",
    R"sql(
CREATE TABLE goals (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    exam_date TEXT,
    daily_reminder INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, category_code)
);
CREATE INDEX training_answers_time ON training_answers(user_id, answered_at);
)sql",
    R"sql(
CREATE TABLE daily_plans (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    target INTEGER NOT NULL,
    simulation_required INTEGER NOT NULL,
    PRIMARY KEY (user_id, category_code, day)
);
CREATE TABLE reminders_sent (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_code TEXT NOT NULL REFERENCES categories(code) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    PRIMARY KEY (user_id, category_code, day)
);
CREATE INDEX answers_user_category ON answers(user_id, category_code, answered_at);
CREATE INDEX exams_user_mode ON exams(user_id, category_code, mode, finished_at);
)sql",
    R"sql(
CREATE TABLE served_questions (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    source TEXT NOT NULL,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    domain_id INTEGER,
    selected TEXT,
    reply TEXT,
    PRIMARY KEY (user_id, source, question_id)
);
)sql",
    std::string(progressTotals) + progressTotalsCount,
    R"sql(
CREATE TABLE admin_audit (
    id INTEGER PRIMARY KEY,
    admin_id INTEGER NOT NULL,
    type TEXT NOT NULL,
    target_id TEXT,
    details TEXT,
    created_at INTEGER NOT NULL
);

CREATE TABLE question_reports (
    id INTEGER PRIMARY KEY,
    question_id INTEGER NOT NULL REFERENCES questions(id) ON DELETE CASCADE,
    user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
    text TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    closed_at INTEGER,
    closed_by INTEGER
);
CREATE INDEX question_reports_open ON question_reports(question_id) WHERE closed_at IS NULL;
CREATE INDEX question_reports_user ON question_reports(user_id, created_at);
)sql",
    // An exam's counts kept on its row, so that judging an answer does not count its questions again.
    R"sql(
ALTER TABLE exams ADD COLUMN question_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE exams ADD COLUMN answered_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE exams ADD COLUMN correct_count INTEGER NOT NULL DEFAULT 0;
UPDATE exams SET (question_count, answered_count, correct_count) = (
    SELECT COUNT(*), COUNT(selected), COALESCE(SUM(correct), 0) FROM exam_questions WHERE exam_id = exams.id);
)sql",
    // The last answer given to a question after its exam ended, and its reply, for a re-sent request.
    R"sql(
ALTER TABLE exam_questions ADD COLUMN late_selected TEXT;
ALTER TABLE exam_questions ADD COLUMN late_reply TEXT;
)sql",
    // The chapter that collects unsorted questions is known by a flag, not by its name; a bank loaded
    // before gets it back if it was renamed away.
    R"sql(
ALTER TABLE chapters ADD COLUMN unsorted INTEGER NOT NULL DEFAULT 0;
CREATE UNIQUE INDEX chapters_unsorted ON chapters(unsorted) WHERE unsorted = 1;
UPDATE chapters SET unsorted = 1 WHERE id = (SELECT MIN(id) FROM chapters WHERE name = 'De clasificat');
INSERT INTO chapters (name, slug, position, unsorted)
SELECT 'De clasificat', 'de-clasificat', 1000000, 1
WHERE EXISTS (SELECT 1 FROM meta WHERE key = 'content_loaded')
  AND NOT EXISTS (SELECT 1 FROM chapters WHERE unsorted = 1);
INSERT OR IGNORE INTO chapter_categories (chapter_id, category_code)
SELECT ch.id, k.code FROM chapters ch, categories k
WHERE ch.unsorted = 1 AND NOT EXISTS (SELECT 1 FROM chapter_categories WHERE chapter_id = ch.id);
)sql",
    // After the code above: the authors' addresses of the entries written so far, and weights saved before
    // they were bounded brought within the bound, in the same proportions.
    R"sql(
UPDATE admin_audit SET admin_email = (SELECT email FROM users WHERE users.id = admin_audit.admin_id)
WHERE admin_email IS NULL;
UPDATE category_weights SET weight = category_weights.weight / highest.top * 1000
FROM (SELECT category_code, max(weight) AS top FROM category_weights GROUP BY category_code
      HAVING max(weight) > 1000) AS highest
WHERE category_weights.category_code = highest.category_code;
)sql",
    // When a session passed the second sign-in step, itself or through a device trusted then. A change
    // of role voids the marks and the trusted devices: administration needs a second step passed since.
    R"sql(
ALTER TABLE sessions ADD COLUMN second_step_at INTEGER;
CREATE TRIGGER users_role_changed AFTER UPDATE OF role ON users WHEN NEW.role IS NOT OLD.role BEGIN
    UPDATE sessions SET second_step_at = NULL WHERE user_id = NEW.id;
    DELETE FROM trusted_devices WHERE user_id = NEW.id;
END;
)sql",
};

} // namespace

void Schema::recountProgressTotals(Connection& c) {
    c.exec("DELETE FROM answer_totals; DELETE FROM progress_days; DELETE FROM simulation_totals;");
    c.exec(progressTotalsCount);
}

int Schema::latestVersion() {
    return int(migrations.size());
}

void Schema::migrate(Connection& c) {
    migrate(c, latestVersion());
}

void Schema::migrate(Connection& c, int target) {
    auto& versionQuery = c.prepare("PRAGMA user_version");
    versionQuery.step();
    const int version = int(versionQuery.integer(0));
    versionQuery.reset();
    if (version > latestVersion())
        throw DatabaseError("database was written by a newer velmora-server (schema " +
                            std::to_string(version) + ")");
    if (version >= target)
        return;
    // A migration may rebuild a table that others refer to, which the references must not follow; they are
    // checked before its commit instead. The setting cannot change inside a transaction.
    c.exec("PRAGMA foreign_keys = OFF");
    try {
        for (int next = version; next < target; ++next)
            run(c, next + 1);
    } catch (...) {
        c.exec("PRAGMA foreign_keys = ON");
        throw;
    }
    c.exec("PRAGMA foreign_keys = ON");
}

void Schema::run(Connection& c, int number) {
    c.exec("BEGIN IMMEDIATE");
    try {
        if (const auto code = migrationCode.find(number); code != migrationCode.end()) {
            code->second(c);
            auto& broken = c.prepare("PRAGMA foreign_key_check");
            const bool found = broken.step();
            broken.reset();
            if (found)
                throw DatabaseError("migration " + std::to_string(number) + " would break references");
        }
        c.exec(migrations[std::size_t(number - 1)]);
        c.exec("PRAGMA user_version = " + std::to_string(number));
        c.exec("COMMIT");
    } catch (...) {
        c.exec("ROLLBACK");
        throw;
    }
}

} // namespace velmora
