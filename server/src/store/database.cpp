#include "store/database.h"

#include "store/database_error.h"
#include "store/schema.h"

namespace velmora {

Database::Lease::Lease(Database& db, std::unique_ptr<Connection> connection)
    : db_(&db)
    , connection_(std::move(connection)) {}

Database::Lease::~Lease() {
    if (connection_)
        db_->giveBack(std::move(connection_));
}

Database::Database(std::filesystem::path file)
    : file_(std::move(file)) {
    auto lease = connect();
    auto& check = lease->prepare("PRAGMA quick_check");
    if (!check.step() || check.text(0) != "ok")
        throw DatabaseError("integrity check failed");
    check.reset();
    lease->exec("PRAGMA journal_mode = WAL");
    Schema::migrate(*lease);
    writer_ = std::make_unique<GroupCommit>(file_);
}

Database::Lease Database::connect() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    return Lease(*this, std::make_unique<Connection>(file_));
}

void Database::giveBack(std::unique_ptr<Connection> connection) {
    connection->resetAll();
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

void Database::close() {
    writer_->stop();
    std::lock_guard lock(mutex_);
    idle_.clear();
}

} // namespace velmora
