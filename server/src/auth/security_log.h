#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct SecurityEvent {
    std::string type;
    std::int64_t createdAt = 0;
    std::optional<std::string> ip;
    std::optional<std::string> details;
};

// The account's security events, as the security log page lists them.
class SecurityLog {
public:
    static void record(Connection& c, std::int64_t userId, std::string_view type, std::int64_t at,
                       std::string_view ip, std::optional<std::string> details = std::nullopt);
    // Events of that type recorded after `since`.
    static std::int64_t countSince(Connection& c, std::int64_t userId, std::string_view type,
                                   std::int64_t since);
    static std::optional<std::int64_t> lastAt(Connection& c, std::int64_t userId, std::string_view type);
    // Newest first.
    static std::vector<SecurityEvent> list(Connection& c, std::int64_t userId, int limit = 200);
};

} // namespace velmora
