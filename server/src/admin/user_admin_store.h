#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct UserSummary {
    std::int64_t id = 0;
    std::string email;
    std::optional<std::string> displayName;
    std::string role;
    std::optional<std::int64_t> lockedUntil;
};

// Accounts as administrators look them up and change their role.
class UserAdminStore {
public:
    // Accounts whose e-mail or name contains the text (all without one), by id.
    static std::int64_t count(Connection& c, const std::optional<std::string>& search);
    static std::vector<UserSummary> search(Connection& c, const std::optional<std::string>& search,
                                           std::int64_t limit);
    static void setRole(Connection& c, std::int64_t userId, const std::string& role);
};

} // namespace velmora
