#include "progress/reminder_job.h"

#include "core/log.h"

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
    struct Candidate {
        std::int64_t userId;
        std::string category;
        std::string email;
    };
    const auto candidates = db_.read([&](Connection& c) {
        auto& s =
            c.prepare("SELECT g.user_id, g.category_code, u.email FROM goals g "
                      "JOIN users u ON u.id = g.user_id AND u.email_verified = 1 "
                      "JOIN categories k ON k.code = g.category_code AND k.active = 1 "
                      "WHERE g.daily_reminder = 1 AND NOT EXISTS (SELECT 1 FROM reminders_sent r "
                      " WHERE r.user_id = g.user_id AND r.category_code = g.category_code AND r.day = ?) "
                      "ORDER BY g.user_id, g.category_code");
        s.with(today);
        std::vector<Candidate> list;
        while (s.step())
            list.push_back({s.integer(0), s.text(1), s.text(2)});
        return list;
    });
    int sent = 0;
    for (const auto& user : candidates) {
        const auto plan = progress_.progress(user.userId, user.category, now)["today"];
        if (plan["planDone"].get<bool>())
            continue;
        // Claimed and written in one transaction: a failed write is retried at the next tick, and two
        // ticks never send the same day's reminder twice.
        db_.write([&](Connection& c) {
            const int claimed =
                c.prepare(
                     "INSERT OR IGNORE INTO reminders_sent (user_id, category_code, day) VALUES (?, ?, ?)")
                    .with(user.userId, user.category, today)
                    .run();
            if (claimed == 0)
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
