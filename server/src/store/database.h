#pragma once

#include "store/connection.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {

// A small pool of connections to one WAL database; each request thread borrows one.
class Database {
public:
    static constexpr unsigned commitsPerCheckpoint = 1000;

    class Lease {
    public:
        Lease(Database& db, std::unique_ptr<Connection> connection);
        ~Lease();
        Lease(Lease&&) = default;
        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }

    private:
        Database* db_;
        std::unique_ptr<Connection> connection_;
    };

    // Opens (creating when absent) the file, checks its integrity and applies the migrations.
    explicit Database(std::filesystem::path file);

    Lease connect();

    // Runs the function in one write transaction (BEGIN IMMEDIATE), committing when it returns.
    template <typename F> auto write(F&& f) {
        auto lease = connect();
        Transaction tx(*lease);
        if constexpr (std::is_void_v<decltype(f(*lease))>) {
            f(*lease);
            tx.commit();
            afterCommit(*lease);
        } else {
            auto result = f(*lease);
            tx.commit();
            afterCommit(*lease);
            return result;
        }
    }

    template <typename F> auto read(F&& f) {
        auto lease = connect();
        return f(*lease);
    }

    // Closes the idle connections (at shutdown, after the request threads are gone).
    void close();

private:
    class Transaction {
    public:
        explicit Transaction(Connection& c);
        ~Transaction();
        void commit();

    private:
        Connection& c_;
        bool done_ = false;
    };

    void giveBack(std::unique_ptr<Connection> connection);
    // Under steady concurrent reads the automatic checkpoint never finds a moment without readers of
    // older frames, and the WAL file grows without bound; every so many commits one writer waits for
    // them and restarts the log.
    void afterCommit(Connection& c);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::atomic<unsigned> commits_{0};
};

} // namespace velmora
