#include "auth/keep_an_administrator.h"

#include "core/api_error.h"

namespace velmora {

void keepAnAdministrator(Connection& c, const UserRecord& leaving) {
    if (leaving.role != "ADMIN")
        return;
    auto& s = c.prepare("SELECT COUNT(*) FROM users WHERE role = 'ADMIN'");
    s.step();
    const auto administrators = s.integer(0);
    s.reset();
    if (administrators <= 1)
        throw ApiError(409, "last_admin",
                       "Trebuie să rămână cel puțin un administrator. Numește întâi alt administrator.");
}

} // namespace velmora
