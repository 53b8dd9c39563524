#pragma once

#include "mail/outbox.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

// The service's e-mails, in Romanian, written to the outbox.
// No address gets more than `maxPerHour` messages in any hour: a message over the limit is not
// written and the call fails with 429.
class Mailer {
public:
    static constexpr std::size_t maxPerHour = 8;

    explicit Mailer(Outbox& outbox);

    void confirmAddress(std::string_view to, std::string_view link);
    void resetPassword(std::string_view to, std::string_view link);
    void signInCode(std::string_view to, std::string_view code);
    void enableCode(std::string_view to, std::string_view code);
    void confirmationCode(std::string_view to, std::string_view code);
    void secondStepLocked(std::string_view to);
    void dailyReminder(std::string_view to, std::string_view category, std::int64_t answered,
                       std::int64_t target, bool simulationMissing);
    // Takes back every message to the address that is still in the outbox, for a deleted account.
    void withdraw(std::string_view to) { outbox_.removeTo(to); }

private:
    void send(std::string_view to, std::string_view subject, std::string_view body);

    Outbox& outbox_;
    std::mutex mutex_;
    // When each of the last hour's messages to an address was written.
    std::unordered_map<std::string, std::deque<std::int64_t>> sent_;
};

} // namespace velmora
