#pragma once

#include "store/connection.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {

// The database's one writer. Request threads hand it their write jobs; it runs all the jobs waiting
// at that moment in one transaction and answers each of them only once that transaction is
// committed, so many answers share one commit and nobody is told "saved" before it is. Each job runs
// in a savepoint of its own: a job that throws is undone alone and its error goes back to its caller.
class GroupCommit {
public:
    using Job = std::function<void(Connection&)>;
    // Once a commit leaves the WAL this long (in pages), the writer checkpoints it and restarts it.
    static constexpr int checkpointFrames = 4096;

    explicit GroupCommit(const std::filesystem::path& file);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Returns once the job's transaction is committed; throws what the job threw, or the commit's
    // error. A job that writes again runs that write inline, in its own transaction.
    void run(const Job& job);
    // Commits the jobs already handed in, then ends the thread; later jobs are refused.
    void stop();

private:
    // Lives on the waiting caller's stack; the writer touches it only under the mutex.
    struct Pending {
        const Job* job;
        std::exception_ptr error;
        bool finished = false;
        std::condition_variable done;
    };

    void loop();
    void commit(const std::vector<Pending*>& batch);
    void checkpointIfLong();

    Connection connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending*> queue_;
    bool stopping_ = false;
    int walFrames_ = 0; // written by the WAL hook, on the writer thread
    std::thread thread_;
};

} // namespace velmora
