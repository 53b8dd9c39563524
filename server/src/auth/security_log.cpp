#include "auth/security_log.h"

namespace velmora {

void SecurityLog::record(Connection& c, std::int64_t userId, std::string_view type, std::int64_t at,
                         std::string_view ip, std::optional<std::string> details) {
    c.prepare("INSERT INTO security_events (user_id, type, created_at, ip, details) VALUES (?, ?, ?, ?, ?)")
        .with(userId, type, at, ip.empty() ? std::optional<std::string>() : std::string(ip), details)
        .run();
}

std::int64_t SecurityLog::countSince(Connection& c, std::int64_t userId, std::string_view type,
                                     std::int64_t since) {
    auto& s =
        c.prepare("SELECT COUNT(*) FROM security_events WHERE user_id = ? AND type = ? AND created_at > ?");
    s.with(userId, type, since);
    s.step();
    const auto count = s.integer(0);
    s.reset();
    return count;
}

std::optional<std::int64_t> SecurityLog::lastAt(Connection& c, std::int64_t userId, std::string_view type) {
    auto& s = c.prepare("SELECT MAX(created_at) FROM security_events WHERE user_id = ? AND type = ?");
    s.with(userId, type);
    s.step();
    const auto at = s.optInteger(0);
    s.reset();
    return at;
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
