#pragma once

#include "core/clock.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// Delivers mail by writing each message as an RFC 5322 .eml file into DATA/outbox/.
class Outbox {
public:
    Outbox(std::filesystem::path folder, std::shared_ptr<const Clock> clock);

    // Answers the file written. The log line names only the file.
    std::filesystem::path send(std::string_view to, std::string_view subject, std::string_view body);
    // Removes every message written to the address; answers how many.
    int removeTo(std::string_view to);

    const std::filesystem::path& folder() const { return folder_; }
    std::int64_t now() const { return clock_->now(); }

private:
    std::filesystem::path folder_;
    std::shared_ptr<const Clock> clock_;
    std::atomic<unsigned> serial_{0};
};

} // namespace velmora
