#include "admin/user_admin_store.h"

namespace velmora {

namespace {
constexpr const char* matching = "FROM users WHERE ?1 IS NULL OR instr(lower(email), lower(?1)) > 0 "
                                 "OR instr(lower(COALESCE(display_name, '')), lower(?1)) > 0 ";
} // namespace

std::int64_t UserAdminStore::count(Connection& c, const std::optional<std::string>& search) {
    auto& s = c.prepare(std::string("SELECT COUNT(*) ") + matching);
    s.with(search);
    s.step();
    const auto n = s.integer(0);
    s.reset();
    return n;
}

std::vector<UserSummary> UserAdminStore::search(Connection& c, const std::optional<std::string>& search,
                                                std::int64_t limit) {
    auto& s = c.prepare(std::string("SELECT id, email, display_name, role, locked_until ") + matching +
                        "ORDER BY id LIMIT ?2");
    s.with(search, limit);
    std::vector<UserSummary> list;
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.optText(2), s.text(3), s.optInteger(4)});
    return list;
}

void UserAdminStore::setRole(Connection& c, std::int64_t userId, const std::string& role) {
    c.prepare("UPDATE users SET role = ? WHERE id = ?").with(role, userId).run();
}

} // namespace velmora
