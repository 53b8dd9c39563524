#pragma once

#include "auth/user_record.h"
#include "store/connection.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace velmora {

// Every row the service keeps about one user, beyond the account and its security log: read for the
// data export, and removed or made anonymous when the account is deleted.
class PersonalDataStore {
public:
    // One member per kind of row, each a list; times as ISO-8601 texts, days as dates; no secret or hash.
    static nlohmann::json rows(Connection& c, std::int64_t userId);
    // What the deletion of the user's row does not take with it: the reports the user wrote, and the
    // user's id and addresses in the administrators' log and in closed reports.
    static void erase(Connection& c, const UserRecord& user);
};

} // namespace velmora
