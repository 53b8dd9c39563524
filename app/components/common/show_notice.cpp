#include "components/common/show_notice.h"

#include "api/api_error.h"
#include "ui/notices.h"

QString errorText(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiError*>(&error))
        return api->message();
    return QStringLiteral("Eroare: ") + QString::fromUtf8(error.what());
}

void showError(const QWidget* where, const std::exception& error) {
    if (Notices* notices = Notices::of(where))
        notices->show(errorText(error), Notices::kErrorMs);
}

void showError(const QWidget* where, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        showError(where, e);
    } catch (...) {
        if (Notices* notices = Notices::of(where))
            notices->show(QStringLiteral("Eroare: necunoscută"), Notices::kErrorMs);
    }
}

std::optional<QString> formError(const QWidget* where, const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiError*>(&error))
        return api->message();
    showError(where, error);
    return std::nullopt;
}

void showInfo(const QWidget* where, const QString& text) {
    if (Notices* notices = Notices::of(where))
        notices->show(text, Notices::kInfoMs);
}
