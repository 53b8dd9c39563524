#pragma once

#include "auth/user_record.h"
#include "store/connection.h"

namespace velmora {

// The service keeps at least one administrator: throws a 409 ApiError `last_admin` when `leaving`, about
// to lose the role or the account, is the last one.
void keepAnAdministrator(Connection& c, const UserRecord& leaving);

} // namespace velmora
