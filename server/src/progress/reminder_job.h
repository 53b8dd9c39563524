#pragma once

#include "core/clock.h"
#include "mail/mailer.h"
#include "progress/progress_service.h"
#include "store/database.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace velmora {

// The daily reminder e-mail: in the evening (UTC), users who asked for it and have not done the
// day's plan in a category get one message for that category. A background thread checks every
// minute; tick() is the whole job and can be run directly.
class ReminderJob {
public:
    static constexpr std::int64_t hourUtc = 17;
    static constexpr std::chrono::seconds interval{60};

    ReminderJob(Database& db, const Clock& clock, Mailer& mailer, ProgressService& progress);
    ~ReminderJob();

    void start();
    void stop();
    // Sends the reminders due at `now` that were not sent that day yet; answers how many it wrote.
    int tick(std::int64_t now);

private:
    void loop();

    Database& db_;
    const Clock& clock_;
    Mailer& mailer_;
    ProgressService& progress_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace velmora
