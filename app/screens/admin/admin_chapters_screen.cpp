#include "screens/admin/admin_chapters_screen.h"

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
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* iconButton(const QString& icon, const QString& tip, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    Icon::apply(button, icon, QPalette::WindowText, 22);
    return button;
}

QList<Field> chapterFields(const std::optional<QJsonObject>& chapter) {
    const auto text = [&chapter](const char* key) -> std::optional<QString> {
        if (!chapter)
            return std::nullopt;
        return readTextOrNone(chapter->value(QLatin1String(key)));
    };
    return {{.key = QStringLiteral("code"),
             .label = QStringLiteral("Cod (în adresa paginii, ex. depasirea)"),
             .initial = text("code")},
            {.key = QStringLiteral("name"), .label = QStringLiteral("Nume"), .initial = text("name")},
            {.key = QStringLiteral("description"),
             .label = QStringLiteral("Descriere scurtă"),
             .initial = text("description"),
             .lines = 2},
            {.key = QStringLiteral("legalReference"),
             .label = QStringLiteral("Articole din Codul rutier / Regulament"),
             .initial = text("legalReference"),
             .lines = 2}};
}

} // namespace

AdminChaptersScreen::AdminChaptersScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminChaptersScreen"));
    QVBoxLayout* layout = addAdminTopBar(this, QStringLiteral("Capitole"), [this] { edit(std::nullopt); });
    Api& api = AppScope::read(this).api();
    loader_ = Loader::create<QList<QJsonObject>>(
        this,
        [&api]() -> QCoro::Task<QList<QJsonObject>> {
            co_return readList(co_await api.get(AdminRequests::kChapters));
        },
        [this](const QList<QJsonObject>& chapters, const Loader::Reload&) { return page(chapters); });
    layout->addWidget(loader_, 1);
}

QWidget* AdminChaptersScreen::page(const QList<QJsonObject>& chapters) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    auto* intro = new PlainLabel(
        QStringLiteral(
            "Ordinea de mai jos e ordinea recomandată de învățare. „De clasificat” rămâne la sfârșit."),
        content);
    intro->setWordWrap(true);
    content->addWidget(intro);
    QList<int> ids;
    for (const QJsonObject& chapter : chapters)
        ids.append(readInt(chapter.value(QLatin1String("id"))));
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const QJsonObject& chapter = chapters.at(i);
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        QToolButton* up =
            iconButton(QStringLiteral("arrow_upward"), QStringLiteral("Mai sus"), QStringLiteral("up"));
        QToolButton* down =
            iconButton(QStringLiteral("arrow_downward"), QStringLiteral("Mai jos"), QStringLiteral("down"));
        QToolButton* del = iconButton(QStringLiteral("delete"), QStringLiteral("Șterge (numai capitol gol)"),
                                      QStringLiteral("delete"));
        up->setEnabled(i > 0);
        down->setEnabled(i + 1 < chapters.size());
        row->addWidget(up);
        row->addWidget(down);
        row->addWidget(del);
        const QString subtitle = chapter.value(QLatin1String("code")).toString() + QStringLiteral(" · ") +
                                 nr(readInt(chapter.value(QLatin1String("questionCount"))),
                                    QStringLiteral("întrebare"), QStringLiteral("întrebări"));
        auto* card = new AccountRow(QStringLiteral("book"), chapter.value(QLatin1String("name")).toString(),
                                    subtitle, content, buttons);
        card->setObjectName(QStringLiteral("chapter"));
        card->setProperty("card", true);
        passLabelClicksTo(card);
        connect(card, &AccountRow::activated, this, [this, chapter] { edit(chapter); });
        const auto moved = [ids, i](qsizetype to) {
            QList<int> order = ids;
            order.move(i, to);
            return order;
        };
        connect(up, &QToolButton::clicked, this, [this, moved, i] { reorder(moved(i - 1)); });
        connect(down, &QToolButton::clicked, this, [this, moved, i] { reorder(moved(i + 1)); });
        connect(del, &QToolButton::clicked, this, [this, chapter] { remove(chapter); });
        content->addWidget(card);
    }
    return content;
}

QCoro::Task<> AdminChaptersScreen::edit(std::optional<QJsonObject> chapter) {
    QPointer<QWidget> self(this);
    const QList<Field> fields = chapterFields(chapter);
    const auto values = co_await formDialog(
        this, chapter ? QStringLiteral("Capitolul") : QStringLiteral("Capitol nou"), fields);
    if (!self || !values)
        co_return;
    QJsonObject body;
    for (auto it = values->begin(); it != values->end(); ++it)
        body.insert(it.key(), it.value());
    Api& api = AppScope::read(this).api();
    const bool done = co_await sendChange(
        self, chapter ? api.put(AdminRequests::chapter(readInt(chapter->value(QLatin1String("id")))), body)
                      : api.post(AdminRequests::kChapters, body));
    if (done)
        loader_->reload();
}

QCoro::Task<> AdminChaptersScreen::reorder(QList<int> ids) {
    QPointer<QWidget> self(this);
    QJsonArray order;
    for (int id : ids)
        order.append(id);
    const bool done = co_await sendChange(
        self, AppScope::read(this).api().postList(AdminRequests::kReorderChapters, order));
    if (done)
        loader_->reload();
}

QCoro::Task<> AdminChaptersScreen::remove(QJsonObject chapter) {
    QPointer<QWidget> self(this);
    const bool sure =
        co_await confirm(this, QStringLiteral("Ștergi capitolul?"),
                         chapter.value(QLatin1String("name")).toString(), QStringLiteral("Șterge"));
    if (!self || !sure)
        co_return;
    const bool done = co_await sendChange(self, AppScope::read(this).api().del(AdminRequests::chapter(
                                                    readInt(chapter.value(QLatin1String("id"))))));
    if (done)
        loader_->reload();
}
