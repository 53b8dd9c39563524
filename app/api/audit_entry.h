#pragma once

#include <QJsonObject>
#include <QString>

// One action of the administration log.
class AuditEntry {
public:
    explicit AuditEntry(QJsonObject data);

    // The action code without its first "admin_", then " · " and the details.
    QString title() const;
    // When it happened and which administrator did it.
    QString subtitle() const;

private:
    QJsonObject data_;
};
