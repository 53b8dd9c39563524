#include "auth/security_log.h"

namespace velmora {

void SecurityLog::record(Connection& c, std::int64_t userId, std::string_view type, std::int64_t at,
                         std::string_view ip, std::optional<std::string> details) {
    c.prepare("INSERT INTO security_events (user_id, type, created_at, ip, details) VALUES (?, ?, ?, ?, ?)")
        .with(userId, type, at, ip.empty() ? std::optional<std::string>() : std::string(ip), details)
        .run();
}

std::vector<SecurityEvent> SecurityLog::list(Connection& c, std::int64_t userId, int limit) {
    auto& s = c.prepare("SELECT type, created_at, ip, details FROM security_events WHERE user_id = ? ORDER "
                        "BY id DESC LIMIT ?");
    s.with(userId, limit);
    std::vector<SecurityEvent> events;
    while (s.step())
        events.push_back({s.text(0), s.integer(1), s.optText(2), s.optText(3)});
    return events;
}

} // namespace velmora
