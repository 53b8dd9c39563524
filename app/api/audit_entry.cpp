#include "api/audit_entry.h"

#include "api/formatters.h"
#include "api/json_readers.h"

AuditEntry::AuditEntry(QJsonObject data)
    : data_(std::move(data)) {}

QString AuditEntry::title() const {
    QString type = data_.value(QLatin1String("type")).toString();
    const qsizetype prefix = type.indexOf(QLatin1String("admin_"));
    if (prefix >= 0)
        type.remove(prefix, 6);
    return type + QStringLiteral(" · ") + data_.value(QLatin1String("details")).toString();
}

QString AuditEntry::subtitle() const {
    const auto email = readTextOrNone(data_.value(QLatin1String("adminEmail")));
    const QJsonValue id = data_.value(QLatin1String("adminId"));
    const QString idText = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
    return fmtDateTime(readInstant(data_.value(QLatin1String("createdAt")))) + QStringLiteral(" · ") +
           (email ? *email : QStringLiteral("admin ") + idText);
}
