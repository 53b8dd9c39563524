#include "store/connection.h"

#include "store/database_error.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace velmora {

Connection::Connection(const std::filesystem::path& file) {
    // A new database is the owner's alone; SQLite gives its WAL and shared-memory files the same mode.
    if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "cannot open database";
        sqlite3_close(db_);
        throw DatabaseError(message, rc);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA foreign_keys = ON");
    // In WAL mode a commit at NORMAL has written its frames to the log before it returns, without an
    // fsync: a killed process loses none of them (the kernel holds them), only a power cut could.
    exec("PRAGMA synchronous = NORMAL");
    // A restarted WAL is cut back to this size instead of keeping its largest extent.
    exec("PRAGMA journal_size_limit = 67108864");
}

Connection::~Connection() {
    used_.clear();
    cache_.clear();
    sqlite3_close(db_);
}

Statement& Connection::prepare(std::string_view sql) {
    auto it = cache_.find(std::string(sql));
    if (it == cache_.end())
        it = cache_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
    it->second->reset();
    used_.push_back(it->second.get());
    return *it->second;
}

void Connection::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw DatabaseError(message, sqlite3_extended_errcode(db_));
    }
}

void Connection::resetAll() {
    for (Statement* statement : used_)
        statement->reset();
    used_.clear();
}

std::int64_t Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

} // namespace velmora
