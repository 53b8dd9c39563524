#include "admin/audit_log.h"

namespace velmora {

void AuditLog::record(Connection& c, std::int64_t adminId, const std::string& type,
                      const std::string& targetId, const std::string& details, std::int64_t at) {
    // The author's address is kept as it is now: a later change of address, or the account's id, says
    // nothing about who did this.
    c.prepare("INSERT INTO admin_audit (admin_id, admin_email, type, target_id, details, created_at) "
              "VALUES (?1, (SELECT email FROM users WHERE id = ?1), ?2, ?3, ?4, ?5)")
        .with(adminId, type, targetId, details, at)
        .run();
}

std::vector<AuditEntry> AuditLog::latest(Connection& c, int limit) {
    auto& s = c.prepare("SELECT admin_id, admin_email, type, target_id, details, created_at "
                        "FROM admin_audit ORDER BY id DESC LIMIT ?");
    s.with(limit);
    std::vector<AuditEntry> list;
    while (s.step())
        list.push_back({s.integer(0), s.optText(1), s.text(2), s.optText(3), s.optText(4), s.integer(5)});
    return list;
}

} // namespace velmora
