#pragma once

#include <QString>

// The service requests of the administration pages: their paths.
namespace AdminRequests {

inline const QString kAudit = QStringLiteral("/api/admin/audit");
inline const QString kRecalculate = QStringLiteral("/api/admin/stats/recalculate");
inline const QString kChapters = QStringLiteral("/api/admin/chapters");
inline const QString kReorderChapters = QStringLiteral("/api/admin/chapters/reorder");
inline const QString kTags = QStringLiteral("/api/admin/tags");
inline const QString kCategories = QStringLiteral("/api/admin/categories");
inline const QString kQuestions = QStringLiteral("/api/admin/questions");
inline const QString kMoveQuestions = QStringLiteral("/api/admin/questions/move");
inline const QString kUsers = QStringLiteral("/api/admin/users");

inline QString chapter(int id) {
    return kChapters + u'/' + QString::number(id);
}

inline QString tag(int id) {
    return kTags + u'/' + QString::number(id);
}

inline QString category(const QString& code) {
    return kCategories + u'/' + code;
}

inline QString weights(const QString& code) {
    return category(code) + QStringLiteral("/weights");
}

inline QString question(int id) {
    return kQuestions + u'/' + QString::number(id);
}

inline QString user(int id) {
    return kUsers + u'/' + QString::number(id);
}

inline QString userRole(int id) {
    return user(id) + QStringLiteral("/role");
}

inline QString unlockUser(int id) {
    return user(id) + QStringLiteral("/unlock");
}

inline QString signOutUser(int id) {
    return user(id) + QStringLiteral("/logout-all");
}

} // namespace AdminRequests
