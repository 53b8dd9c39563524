/*
 * Drives Database::write from several threads at once and checks what each caller is told against
 * what the database then holds. Most tests hand their jobs to inOneBatch, which keeps the writer
 * busy until the jobs have queued and then returns one exception_ptr per job. Stored rows are read
 * back through Database::read. The last two tests skip that helper: one counts increments made by
 * many threads, the other calls write from inside a write.
 */
#include "store/database.h"
#include "store/database_error.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class GroupCommitTest : public ::testing::Test {
protected:
    GroupCommitTest() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string. The name it makes is unique, which keeps tests running side by side off each
        // other's database.
        std::string pattern = (fs::temp_directory_path() / "velmora-group-commit-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        db_ = std::make_unique<Database>(dir_ / "velmora.db");
        db_->write([](Connection& c) { c.exec("CREATE TABLE notes (text TEXT NOT NULL)"); });
    }
    ~GroupCommitTest() override {
        // Members are destroyed only after this body has run, so without the reset the directory
        // would be removed while the database was still open.
        db_.reset();
        fs::remove_all(dir_);
    }

    static void note(Connection& c, const std::string& text) {
        c.prepare("INSERT INTO notes (text) VALUES (?)").with(text).run();
    }

    // What another connection sees, that is what has been committed.
    std::vector<std::string> committed() {
        return db_->read([](Connection& c) {
            std::vector<std::string> texts;
            auto& s = c.prepare("SELECT text FROM notes ORDER BY rowid");
            while (s.step())
                texts.push_back(s.text(0));
            return texts;
        });
    }

    // Holds the writer inside one write while `jobs` are handed in from their own threads, so that they
    // all land in the next transaction; answers what each caller was told.
    std::vector<std::exception_ptr> inOneBatch(const std::vector<std::function<void(Connection&)>>& jobs) {
        // A two-way handshake: `holding` says that the writer is inside the holder's job,
        // `release` lets that job end.
        std::promise<void> release;
        std::promise<void> holding;
        std::thread holder([&] {
            db_->write([&](Connection&) {
                holding.set_value();
                release.get_future().wait();
            });
        });
        // Callers started before this point could be written ahead of the holder's job instead of
        // queueing behind it.
        holding.get_future().wait();
        // Sized before the threads start, so each one writes only its own element and no lock is
        // needed. An entry that stays null means write returned normally.
        std::vector<std::exception_ptr> outcomes(jobs.size());
        std::vector<std::thread> callers;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            callers.emplace_back([&, i] {
                // An exception that left the thread function would end the whole test program, so
                // it is carried out as a pointer.
                try {
                    db_->write(jobs[i]);
                } catch (...) {
                    outcomes[i] = std::current_exception();
                }
            });
        // No hook tells when a caller has queued; this is ample for a thread to reach the queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.set_value();
        holder.join();
        // Joining completes the writes to `outcomes`, and keeps `jobs` and the locals captured by
        // reference alive for as long as a thread uses them.
        for (auto& c : callers)
            c.join();
        return outcomes;
    }

    fs::path dir_;
    std::unique_ptr<Database> db_;
};

TEST_F(GroupCommitTest, AJobThatThrowsIsUndoneAloneAndOnlyItsCallerSeesTheError) {
    const auto outcomes = inOneBatch({
        [](Connection& c) { note(c, "first"); },
        [](Connection& c) {
            // The row goes in before the throw, so there is something to undo.
            note(c, "refused");
            throw std::runtime_error("refused");
        },
        [](Connection& c) { note(c, "last"); },
    });
    EXPECT_FALSE(outcomes[0]);
    // Rethrowing a null exception_ptr is undefined, so the test stops here if the job reported no
    // error.
    ASSERT_TRUE(outcomes[1]);
    EXPECT_THROW(std::rethrow_exception(outcomes[1]), std::runtime_error);
    EXPECT_FALSE(outcomes[2]);
    auto texts = committed();
    // The threads queue in no fixed order, so the rows may have been inserted in either order.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "last"}));
}

TEST_F(GroupCommitTest, NoCallerIsToldSavedWhenTheTransactionIsLost) {
    // RAISE(ROLLBACK) ends the whole transaction, with the jobs committed before it in the batch.
    db_->write([](Connection& c) {
        c.exec("CREATE TABLE fuses (n INTEGER); CREATE TRIGGER blow AFTER INSERT ON fuses "
               "BEGIN SELECT RAISE(ROLLBACK, 'blown'); END");
    });
    const auto outcomes = inOneBatch({
        [](Connection& c) { note(c, "before"); },
        [](Connection& c) { c.exec("INSERT INTO fuses VALUES (1)"); },
        [](Connection& c) { note(c, "after"); },
    });
    const auto texts = committed();
    // Whether a note is lost depends on where its job fell relative to the failing one, so neither
    // outcome is fixed. What must hold is agreement: a null outcome with the row present, or an
    // error with the row absent.
    for (const auto& [index, text] : {std::pair{0, "before"}, std::pair{2, "after"}}) {
        const bool kept = std::find(texts.begin(), texts.end(), text) != texts.end();
        EXPECT_EQ(!outcomes[index], kept) << text << ": told saved exactly when kept";
    }
    ASSERT_TRUE(outcomes[1]);
    EXPECT_THROW(std::rethrow_exception(outcomes[1]), DatabaseError);
}

TEST_F(GroupCommitTest, EveryAcknowledgedWriteIsCommittedOnceUnderConcurrentWriters) {
    db_->write(
        [](Connection& c) { c.exec("CREATE TABLE counter (n INTEGER); INSERT INTO counter VALUES (0)"); });
    constexpr int threads = 16;
    constexpr int each = 40;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < each; ++i)
                db_->write([](Connection& c) {
                    // The read and the update share one job. If another write could come between
                    // them, two jobs might both read 5 and both store 6, and the final count would
                    // fall short.
                    auto& s = c.prepare("SELECT n FROM counter");
                    s.step();
                    const auto n = s.integer(0);
                    // The value is already copied out; the reset ends the SELECT before the same
                    // table is updated.
                    s.reset();
                    c.prepare("UPDATE counter SET n = ?").with(n + 1).run();
                });
        });
    for (auto& w : writers)
        w.join();
    const auto n = db_->read([](Connection& c) {
        auto& s = c.prepare("SELECT n FROM counter");
        s.step();
        return s.integer(0);
    });
    // 16 threads with 40 increments each make 640. A lost job leaves less, a job applied twice
    // leaves more.
    EXPECT_EQ(n, threads * each);
}

TEST_F(GroupCommitTest, AWriteInsideAWriteJoinsItsTransaction) {
    auto nested = std::async(std::launch::async, [&] {
        db_->write([&](Connection& c) {
            note(c, "outer");
            // The inner write returns before the outer job throws. Had it committed by itself,
            // "inner" would survive the throw and committed() would not be empty.
            db_->write([](Connection& inner) { note(inner, "inner"); });
            throw std::runtime_error("undo both");
        });
    });
    ASSERT_EQ(nested.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the writer waits on itself";
    // get() rethrows on this thread what the outer write let out on the other.
    EXPECT_THROW(nested.get(), std::runtime_error);
    EXPECT_TRUE(committed().empty());
}

} // namespace
