#include "screens/admin/admin_tags_screen.h"

#include "api/admin_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/loader.h"
#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "screens/account/account_row.h"
#include "screens/admin/admin_page_bar.h"
#include "screens/admin/form_dialog.h"
#include "state/app_scope.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString questionCount(const QJsonObject& tag) {
    return nr(readInt(tag.value(QLatin1String("questions"))), QStringLiteral("întrebare"),
              QStringLiteral("întrebări"));
}

QList<Field> tagFields(const std::optional<QJsonObject>& tag) {
    const auto text = [&tag](const char* key) -> std::optional<QString> {
        if (!tag)
            return std::nullopt;
        return readTextOrNone(tag->value(QLatin1String(key)));
    };
    return {{.key = QStringLiteral("code"),
             .label = QStringLiteral("Cod (ex. capcana)"),
             .initial = text("code")},
            {.key = QStringLiteral("name"), .label = QStringLiteral("Nume"), .initial = text("name")}};
}

} // namespace

AdminTagsScreen::AdminTagsScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminTagsScreen"));
    QVBoxLayout* layout = addAdminTopBar(this, QStringLiteral("Etichete"), [this] { edit(std::nullopt); });
    Api& api = AppScope::read(this).api();
    loader_ = Loader::create<QList<QJsonObject>>(
        this,
        [&api]() -> QCoro::Task<QList<QJsonObject>> {
            co_return readList(co_await api.get(AdminRequests::kTags));
        },
        [this](const QList<QJsonObject>& tags, const Loader::Reload&) { return page(tags); });
    layout->addWidget(loader_, 1);
}

QWidget* AdminTagsScreen::page(const QList<QJsonObject>& tags) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    for (const QJsonObject& tag : tags) {
        auto* del = new QToolButton;
        del->setObjectName(QStringLiteral("delete"));
        del->setToolTip(QStringLiteral("Șterge"));
        del->setAccessibleName(del->toolTip());
        del->setCursor(Qt::PointingHandCursor);
        Icon::apply(del, QStringLiteral("delete"), QPalette::WindowText, 22);
        auto* card = new AccountRow(QStringLiteral("sell"), tag.value(QLatin1String("name")).toString(),
                                    tag.value(QLatin1String("code")).toString() + QStringLiteral(" · ") +
                                        questionCount(tag),
                                    content, del);
        card->setObjectName(QStringLiteral("tag"));
        card->setProperty("card", true);
        passLabelClicksTo(card);
        connect(card, &AccountRow::activated, this, [this, tag] { edit(tag); });
        connect(del, &QToolButton::clicked, this, [this, tag] { remove(tag); });
        content->addWidget(card);
    }
    return content;
}

QCoro::Task<> AdminTagsScreen::edit(std::optional<QJsonObject> tag) {
    QPointer<QWidget> self(this);
    const QList<Field> fields = tagFields(tag);
    const auto values =
        co_await formDialog(this, tag ? QStringLiteral("Eticheta") : QStringLiteral("Etichetă nouă"), fields);
    if (!self || !values)
        co_return;
    const QJsonObject body{{QStringLiteral("code"), values->value(QStringLiteral("code"))},
                           {QStringLiteral("name"), values->value(QStringLiteral("name"))}};
    Api& api = AppScope::read(this).api();
    const bool done = co_await sendChange(
        self, tag ? api.put(AdminRequests::tag(readInt(tag->value(QLatin1String("id")))), body)
                  : api.post(AdminRequests::kTags, body));
    if (done)
        loader_->reload();
}

QCoro::Task<> AdminTagsScreen::remove(QJsonObject tag) {
    QPointer<QWidget> self(this);
    const bool sure = co_await confirm(this, QStringLiteral("Ștergi eticheta?"),
                                       QStringLiteral("Se scoate de pe ") + questionCount(tag) + u'.',
                                       QStringLiteral("Șterge"));
    if (!self || !sure)
        co_return;
    const bool done = co_await sendChange(
        self, AppScope::read(this).api().del(AdminRequests::tag(readInt(tag.value(QLatin1String("id"))))));
    if (done)
        loader_->reload();
}
