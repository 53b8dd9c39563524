#pragma once

#include "auth/account_service.h"
#include "auth/session_service.h"
#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// Accounts for administrators: search, details, the administrator role, unlocking, signing out everywhere.
class UserAdminService {
public:
    static constexpr std::int64_t maxPageSize = 100;
    static constexpr int listedEvents = 100;

    UserAdminService(Database& db, const Clock& clock, SessionService& sessions, AccountService& accounts);

    // {total, items}: at most `size` accounts, by id.
    nlohmann::json search(const std::optional<std::string>& text, std::int64_t size);
    // {account, sessions, securityEvents}.
    nlohmann::json user(std::int64_t id);
    // An administrator cannot drop their own role, and one administrator always remains.
    void setRole(std::int64_t adminId, std::int64_t userId, const nlohmann::json& body);
    void unlock(std::int64_t adminId, std::int64_t userId);
    void logoutAll(std::int64_t adminId, std::int64_t userId);
    // Logs a signed-in account's request that the administration refused (`request`: method and path).
    void recordRefusal(std::int64_t userId, const std::string& request);

private:
    Database& db_;
    const Clock& clock_;
    SessionService& sessions_;
    AccountService& accounts_;
};

} // namespace velmora
