#include "api/user_summary.h"

#include "api/json_readers.h"

UserSummary::UserSummary(QJsonObject data)
    : data_(std::move(data)) {}

int UserSummary::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

bool UserSummary::isAdmin() const {
    return data_.value(QLatin1String("role")).toString() == QLatin1String("ADMIN");
}

QString UserSummary::title() const {
    QString title = data_.value(QLatin1String("email")).toString();
    if (const auto name = readTextOrNone(data_.value(QLatin1String("displayName"))))
        title += QStringLiteral(" · ") + *name;
    return title;
}

QString UserSummary::subtitle() const {
    QString subtitle = data_.value(QLatin1String("role")).toString();
    const QJsonValue locked = data_.value(QLatin1String("lockedUntil"));
    if (!locked.isUndefined() && !locked.isNull())
        subtitle += QStringLiteral(" · blocat");
    return subtitle;
}
