#include "progress/reminder_job.h"

#include "core/log.h"
#include "progress/progress_store.h"

#include <exception>
#include <string>
#include <vector>

namespace velmora {

namespace {
constexpr std::int64_t day = 24 * 3600;
} // namespace

ReminderJob::ReminderJob(Database& db, const Clock& clock, Mailer& mailer, ProgressService& progress)
    : db_(db)
    , clock_(clock)
    , mailer_(mailer)
    , progress_(progress) {}

ReminderJob::~ReminderJob() {
    stop();
}

void ReminderJob::start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable())
        return;
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
}

void ReminderJob::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void ReminderJob::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        try {
            tick(clock_.now());
        } catch (const std::exception& e) {
            Log::error(std::string("daily reminders failed: ") + e.what());
        }
        lock.lock();
        wake_.wait_for(lock, interval, [this] { return stopping_; });
    }
}

int ReminderJob::tick(std::int64_t now) {
    if (now % day < hourUtc * 3600)
        return 0;
    const auto today = now / day;
    const auto candidates =
        db_.read([&](Connection& c) { return ProgressStore::reminderCandidates(c, today); });
    int sent = 0;
    for (const auto& user : candidates) {
        const auto plan = progress_.progress(user.userId, user.category, now)["today"];
        if (plan["planDone"].get<bool>())
            continue;
        // Claimed and written in one transaction: a failed write is retried at the next tick, and two
        // ticks never send the same day's reminder twice.
        db_.write([&](Connection& c) {
            if (!ProgressStore::claimReminder(c, user.userId, user.category, today))
                return;
            mailer_.dailyReminder(user.email, user.category, plan["answered"].get<std::int64_t>(),
                                  plan["planTarget"].get<std::int64_t>(),
                                  plan["simulationRequired"].get<bool>() && plan["simulations"] == 0);
            ++sent;
        });
    }
    return sent;
}

} // namespace velmora
