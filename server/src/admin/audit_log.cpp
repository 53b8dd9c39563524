#include "admin/audit_log.h"

namespace velmora {

void AuditLog::record(Connection& c, std::int64_t adminId, const std::string& type,
                      const std::string& targetId, const std::string& details, std::int64_t at) {
    c.prepare(
         "INSERT INTO admin_audit (admin_id, type, target_id, details, created_at) VALUES (?, ?, ?, ?, ?)")
        .with(adminId, type, targetId, details, at)
        .run();
}

std::vector<AuditEntry> AuditLog::latest(Connection& c, int limit) {
    auto& s =
        c.prepare("SELECT a.admin_id, u.email, a.type, a.target_id, a.details, a.created_at "
                  "FROM admin_audit a LEFT JOIN users u ON u.id = a.admin_id ORDER BY a.id DESC LIMIT ?");
    s.with(limit);
    std::vector<AuditEntry> list;
    while (s.step())
        list.push_back({s.integer(0), s.optText(1), s.text(2), s.optText(3), s.optText(4), s.integer(5)});
    return list;
}

} // namespace velmora
