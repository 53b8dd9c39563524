#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

// One action of the administration log.
class AuditEntry {
public:
    explicit AuditEntry(QJsonObject data);

    // What the administrator did, in words: the question, chapter, tag, category or account it
    // touched and what changed. Chapters are named from `chapterNames` (id → name) where the log
    // holds only their ids. An action the client does not know shows its code without the first
    // "admin_", then " · " and the details as stored.
    QString title(const QHash<int, QString>& chapterNames = {}) const;
    // When it happened and which administrator did it.
    QString subtitle() const;

private:
    QString details() const;
    QString target() const;

    QJsonObject data_;
};
