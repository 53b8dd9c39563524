#include "store/group_commit.h"

#include "core/log.h"
#include "store/database_error.h"

#include <sqlite3.h>

namespace velmora {

namespace {

void rollBack(Connection& c) {
    if (sqlite3_get_autocommit(c.handle()))
        return; // SQLite already rolled the transaction back
    try {
        c.exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more to undo.
    }
}

} // namespace

GroupCommit::GroupCommit(const std::filesystem::path& file)
    : connection_(file) {
    // Replaces SQLite's automatic checkpoint on this connection: the writer checkpoints between batches.
    sqlite3_wal_hook(
        connection_.handle(),
        [](void* self, sqlite3*, const char*, int frames) {
            static_cast<GroupCommit*>(self)->walFrames_ = frames;
            return SQLITE_OK;
        },
        this);
    thread_ = std::thread([this] { loop(); });
}

GroupCommit::~GroupCommit() {
    stop();
}

void GroupCommit::run(const Job& job) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        job(connection_);
        return;
    }
    Pending pending{&job, nullptr, false, {}};
    std::unique_lock lock(mutex_);
    if (stopping_)
        throw DatabaseError("the database is closed");
    queue_.push_back(&pending);
    wake_.notify_one();
    pending.done.wait(lock, [&] { return pending.finished; });
    if (pending.error)
        std::rethrow_exception(pending.error);
}

void GroupCommit::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void GroupCommit::loop() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            batch.swap(queue_);
        }
        commit(batch);
        batch.clear();
    }
}

void GroupCommit::commit(const std::vector<Pending*>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    std::exception_ptr lost; // the whole transaction failed: no job of the batch is kept
    // The statements of every batch are kept prepared: parsing them each time cost as much as a small job.
    const auto run = [this](std::string_view sql) { connection_.prepare(sql).run(); };
    try {
        run("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < batch.size(); ++i) {
            run("SAVEPOINT job");
            try {
                (*batch[i]->job)(connection_);
                connection_.resetAll();
                run("RELEASE job");
            } catch (...) {
                errors[i] = std::current_exception();
                connection_.resetAll();
                if (sqlite3_get_autocommit(connection_.handle()))
                    throw; // SQLite gave up the transaction, with the jobs before this one
                connection_.exec("ROLLBACK TO job");
                connection_.exec("RELEASE job");
            }
        }
        run("COMMIT");
        connection_.resetAll();
    } catch (...) {
        lost = std::current_exception();
        connection_.resetAll();
        rollBack(connection_);
    }
    {
        // Notified under the lock: a caller may return, and its Pending go, as soon as it is released.
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i]->error = errors[i] ? errors[i] : lost;
            batch[i]->finished = true;
            batch[i]->done.notify_one();
        }
    }
    if (!lost)
        checkpointIfLong();
}

void GroupCommit::checkpointIfLong() {
    if (walFrames_ < checkpointFrames)
        return;
    // Under steady reads the log would never find a moment without readers of older frames and grow
    // without bound; RESTART waits for them, and the next commit starts the log from its beginning.
    try {
        connection_.exec("PRAGMA wal_checkpoint(RESTART)");
    } catch (const DatabaseError& e) {
        Log::error(std::string("checkpoint failed: ") + e.what());
    }
}

} // namespace velmora
