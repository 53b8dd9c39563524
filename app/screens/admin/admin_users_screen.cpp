#include "screens/admin/admin_users_screen.h"

#include "api/admin_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/user_summary.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/account/account_row.h"
#include "screens/admin/admin_user_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

AdminUsersScreen::AdminUsersScreen(QWidget* parent)
    : QWidget(parent)
    , search_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("adminUsersScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Useri"));

    // The field stays above the list, so reloading the list keeps what is typed and the focus.
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 16, 16, 0);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Caută după email sau nume"));
    search_->setAccessibleName(search_->placeholderText());
    search_->setMaximumWidth(728);
    auto* find = new QToolButton(this);
    find->setObjectName(QStringLiteral("find"));
    find->setToolTip(QStringLiteral("Caută"));
    find->setAccessibleName(find->toolTip());
    find->setCursor(Qt::PointingHandCursor);
    Icon::apply(find, QStringLiteral("search"), QPalette::WindowText, 24);
    searchRow->addStretch();
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(find);
    searchRow->addStretch();
    layout->addLayout(searchRow);

    Api& api = AppScope::read(this).api();
    QPointer<QLineEdit> search(search_);
    loader_ = Loader::create<QJsonObject>(
        this,
        [&api, search]() -> QCoro::Task<QJsonObject> {
            Api::Query query{{QStringLiteral("size"), QStringLiteral("100")}};
            const QString text = search ? search->text().trimmed() : QString();
            if (!text.isEmpty())
                query.insert(QStringLiteral("search"), text);
            co_return requireObject(co_await api.get(AdminRequests::kUsers, query));
        },
        [this](const QJsonObject& answer, const Loader::Reload&) { return page(answer); });
    layout->addWidget(loader_, 1);
    connect(find, &QToolButton::clicked, loader_, &Loader::reload);
    connect(search_, &QLineEdit::returnPressed, loader_, &Loader::reload);
}

QWidget* AdminUsersScreen::page(const QJsonObject& answer) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, false);
    auto* count = new PlainLabel(
        nr(answer.value(QLatin1String("total")), QStringLiteral("user"), QStringLiteral("useri")), content);
    count->setObjectName(QStringLiteral("userCount"));
    content->addWidget(count);
    for (const QJsonObject& item : readList(answer.value(QLatin1String("items")))) {
        const UserSummary user(item);
        auto* row =
            new AccountRow(user.isAdmin() ? QStringLiteral("admin_panel_settings") : QStringLiteral("person"),
                           user.title(), user.subtitle(), content);
        row->setObjectName(QStringLiteral("user"));
        row->setProperty("card", true);
        passLabelClicksTo(row);
        const int id = user.id();
        connect(row, &AccountRow::activated, this, [this, id] { openUser(id); });
        content->addWidget(row);
    }
    return content;
}

QCoro::Task<> AdminUsersScreen::openUser(int id) {
    QPointer<AdminUsersScreen> self(this);
    Navigator* navigator = Navigator::of(this);
    co_await navigator->push(new AdminUserScreen(id, navigator));
    if (self)
        loader_->reload();
}
