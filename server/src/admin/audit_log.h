#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct AuditEntry {
    std::int64_t adminId = 0;
    std::optional<std::string> adminEmail;
    std::string type;
    std::optional<std::string> targetId;
    std::optional<std::string> details;
    std::int64_t createdAt = 0;
};

// What the administrators changed, written in the transaction of each change. Secrets never go in.
class AuditLog {
public:
    static void record(Connection& c, std::int64_t adminId, const std::string& type,
                       const std::string& targetId, const std::string& details, std::int64_t at);
    // The latest first.
    static std::vector<AuditEntry> latest(Connection& c, int limit);
};

} // namespace velmora
