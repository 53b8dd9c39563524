#pragma once

#include "store/connection.h"
#include "store/group_commit.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

// One WAL database: a pool of read connections, each request thread borrowing one, and one writer
// that commits the writes of many requests together.
class Database {
public:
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

    // Runs the function on the writer's connection and returns once its writes are committed. When it
    // throws, its writes are undone and the error comes back here.
    template <typename F> auto write(F&& f) {
        using Result = decltype(f(std::declval<Connection&>()));
        if constexpr (std::is_void_v<Result>) {
            writer_->run([&](Connection& c) { f(c); });
        } else {
            std::optional<Result> result;
            writer_->run([&](Connection& c) { result.emplace(f(c)); });
            return std::move(*result);
        }
    }

    template <typename F> auto read(F&& f) {
        auto lease = connect();
        return f(*lease);
    }

    // Stops the writer and closes the idle connections (at shutdown, after the request threads are gone).
    void close();

private:
    void giveBack(std::unique_ptr<Connection> connection);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::unique_ptr<GroupCommit> writer_;
};

} // namespace velmora
