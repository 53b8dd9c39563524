#pragma once

#include "mail/outbox.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The service's e-mails, in Romanian, written to the outbox.
class Mailer {
public:
    explicit Mailer(Outbox& outbox);

    void confirmAddress(std::string_view to, std::string_view link);
    void resetPassword(std::string_view to, std::string_view link);
    void signInCode(std::string_view to, std::string_view code);
    void enableCode(std::string_view to, std::string_view code);
    void confirmationCode(std::string_view to, std::string_view code);
    void secondStepLocked(std::string_view to);
    void dailyReminder(std::string_view to, std::string_view category, std::int64_t answered,
                       std::int64_t target, bool simulationMissing);

private:
    Outbox& outbox_;
};

} // namespace velmora
