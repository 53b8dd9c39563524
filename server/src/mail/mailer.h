#pragma once

#include "core/sliding_window_limit.h"
#include "mail/outbox.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace velmora {

// The service's e-mails, in Romanian, written to the outbox.
// Mail that a request asks for is limited per hour: per kind and in all to one address, and in all for
// one requester address (`requester`, the client's). A message over a limit is not written and the call
// fails with 429 and the seconds to wait. Sign-in codes are counted apart: they need the password, and
// the mail anyone may ask for (a password reset) must not use up what a sign-in needs.
class Mailer {
public:
    static constexpr std::size_t maxPerKind = 3;
    // Messages other than sign-in codes to one address.
    static constexpr std::size_t maxPerAddress = 5;
    static constexpr std::size_t maxSignInCodes = 6;
    static constexpr std::size_t maxPerRequester = 20;

    explicit Mailer(Outbox& outbox);

    void confirmAddress(std::string_view to, std::string_view link, std::string_view requester);
    void resetPassword(std::string_view to, std::string_view link, std::string_view requester);
    void signInCode(std::string_view to, std::string_view code);
    void enableCode(std::string_view to, std::string_view code, std::string_view requester);
    void confirmationCode(std::string_view to, std::string_view code, std::string_view requester);
    void secondStepLocked(std::string_view to);
    void dailyReminder(std::string_view to, std::string_view category, std::int64_t answered,
                       std::int64_t target, bool simulationMissing);
    // Takes back every message to the address that is still in the outbox, for a deleted account.
    void withdraw(std::string_view to) { outbox_.removeTo(to); }

private:
    enum class Kind { ConfirmAddress, ResetPassword, SignInCode, EnableCode, ConfirmationCode };

    // Refuses with 429 unless the message fits every limit, then counts it.
    void admit(Kind kind, std::string_view to, std::string_view requester);
    void send(Kind kind, std::string_view to, std::string_view requester, std::string_view subject,
              std::string_view body);

    Outbox& outbox_;
    // Checks and counts of the limits below happen together.
    std::mutex mutex_;
    SlidingWindowLimit perKind_{maxPerKind, 3600};
    SlidingWindowLimit perAddress_{maxPerAddress, 3600};
    SlidingWindowLimit signInCodes_{maxSignInCodes, 3600};
    SlidingWindowLimit perRequester_{maxPerRequester, 3600};
};

} // namespace velmora
