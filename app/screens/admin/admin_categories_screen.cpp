#include "screens/admin/admin_categories_screen.h"

#include "api/admin_requests.h"
#include "api/category.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/loader.h"
#include "components/common/show_notice.h"
#include "components/design/click_through_labels.h"
#include "screens/account/account_row.h"
#include "screens/admin/admin_page_bar.h"
#include "screens/admin/admin_weights_screen.h"
#include "screens/admin/form_dialog.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QJsonValue numberOrNull(const std::optional<int>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> numberText(const QJsonValue& value) {
    if (const auto number = readIntOrNone(value))
        return QString::number(*number);
    return std::nullopt;
}

QList<Field> categoryFields(const QJsonObject& category) {
    return {{.key = QStringLiteral("name"),
             .label = QStringLiteral("Nume"),
             .initial = readTextOrNone(category.value(QLatin1String("name")))},
            {.key = QStringLiteral("questionCount"),
             .label = QStringLiteral("Câte întrebări (gol = de verificat)"),
             .initial = numberText(category.value(QLatin1String("questionCount"))),
             .number = true},
            {.key = QStringLiteral("durationMinutes"),
             .label = QStringLiteral("Câte minute"),
             .initial = numberText(category.value(QLatin1String("durationMinutes"))),
             .number = true},
            {.key = QStringLiteral("maxWrong"),
             .label = QStringLiteral("Greșeli permise (testul se oprește la următoarea)"),
             .initial = numberText(category.value(QLatin1String("maxWrong"))),
             .number = true},
            {.key = QStringLiteral("minCorrect"),
             .label = QStringLiteral("Corecte minime"),
             .initial = numberText(category.value(QLatin1String("minCorrect"))),
             .number = true},
            {.key = QStringLiteral("active"),
             .label = QStringLiteral("Activă (o văd cursanții)"),
             .initial = readFlag(category.value(QLatin1String("active"))) ? QStringLiteral("da")
                                                                          : QStringLiteral("nu"),
             .toggle = true}};
}

} // namespace

AdminCategoriesScreen::AdminCategoriesScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminCategoriesScreen"));
    QVBoxLayout* layout = addAdminTopBar(this, QStringLiteral("Categorii și ponderi"));
    Api& api = AppScope::read(this).api();
    loader_ = Loader::create<QList<QJsonObject>>(
        this,
        [&api]() -> QCoro::Task<QList<QJsonObject>> {
            co_return readList(co_await api.get(AdminRequests::kCategories));
        },
        [this](const QList<QJsonObject>& categories, const Loader::Reload&) { return page(categories); });
    layout->addWidget(loader_, 1);
}

QWidget* AdminCategoriesScreen::page(const QList<QJsonObject>& categories) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    for (const QJsonObject& item : categories) {
        const Category category(item);
        const QString code = category.code();
        auto* weights = new QPushButton(QStringLiteral("Ponderi"));
        weights->setObjectName(QStringLiteral("weights"));
        weights->setProperty("variant", QStringLiteral("text"));
        QString title = item.value(QLatin1String("name")).toString();
        if (!readFlag(item.value(QLatin1String("active"))))
            title += QStringLiteral(" (inactivă)");
        auto* card = new AccountRow(QStringLiteral("badge"), title, category.rules(), content, weights);
        card->setObjectName(QStringLiteral("category"));
        card->setProperty("card", true);
        passLabelClicksTo(card);
        connect(card, &AccountRow::activated, this, [this, item] { edit(item); });
        connect(weights, &QPushButton::clicked, this, [this, code] {
            Navigator* navigator = Navigator::of(this);
            navigator->push(new AdminWeightsScreen(code, navigator));
        });
        content->addWidget(card);
    }
    return content;
}

QCoro::Task<> AdminCategoriesScreen::edit(QJsonObject category) {
    QPointer<QWidget> self(this);
    const QString code = category.value(QLatin1String("code")).toString();
    const QList<Field> fields = categoryFields(category);
    const auto values = co_await formDialog(this, QStringLiteral("Categoria ") + code, fields);
    if (!self || !values)
        co_return;
    const bool active = values->value(QStringLiteral("active")) == QLatin1String("da");
    // Switching a category off hides it from every learner: only on purpose.
    if (readFlag(category.value(QLatin1String("active"))) && !active) {
        const bool sure = co_await confirm(
            this, QStringLiteral("Dezactivezi categoria ") + code + u'?',
            QStringLiteral("Cursanții nu o vor mai putea alege și nu vor mai primi teste din ea."),
            QStringLiteral("Dezactivează"));
        if (!self || !sure)
            co_return;
    }
    QJsonObject body{{QStringLiteral("name"), values->value(QStringLiteral("name"))},
                     {QStringLiteral("active"), active}};
    for (const char* key : {"questionCount", "durationMinutes", "maxWrong", "minCorrect"})
        body.insert(QLatin1String(key), numberOrNull(toInt(values->value(QLatin1String(key)))));
    AppState& state = AppScope::read(this);
    if (!co_await sendChange(self, state.api().put(AdminRequests::category(code), body)))
        co_return;
    // The rest of the application sees the new rules at once.
    try {
        co_await state.loadCategories();
    } catch (...) {
        showError(self.data(), std::current_exception());
    }
    if (self)
        loader_->reload();
}
