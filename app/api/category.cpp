#include "api/category.h"

#include "api/formatters.h"
#include "api/json_readers.h"

Category::Category(QJsonObject data)
    : data_(std::move(data)) {}

QString Category::code() const {
    return requireText(data_, QStringLiteral("code"));
}

std::optional<int> Category::questionCount() const {
    return readIntOrNone(data_.value(QLatin1String("questionCount")));
}

std::optional<int> Category::durationMinutes() const {
    return readIntOrNone(data_.value(QLatin1String("durationMinutes")));
}

std::optional<int> Category::maxWrong() const {
    return readIntOrNone(data_.value(QLatin1String("maxWrong")));
}

std::optional<int> Category::minCorrect() const {
    return readIntOrNone(data_.value(QLatin1String("minCorrect")));
}

bool Category::rulesKnown() const {
    return questionCount() && durationMinutes() && (maxWrong() || minCorrect());
}

QString Category::rules() const {
    if (!rulesKnown()) {
        return QStringLiteral("Regulile examenului: de verificat");
    }
    const QString limit = maxWrong()
                              ? QStringLiteral("cel mult ") +
                                    nr(*maxWrong(), QStringLiteral("greșeală"), QStringLiteral("greșeli"))
                              : QStringLiteral("cel puțin ") +
                                    nr(*minCorrect(), QStringLiteral("corectă"), QStringLiteral("corecte"));
    return nr(*questionCount(), QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
           QStringLiteral(" · ") + QString::number(*durationMinutes()) + QStringLiteral(" min · ") + limit;
}
