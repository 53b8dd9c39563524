#include "screens/admin/admin_page_bar.h"

#include "components/common/show_notice.h"
#include "components/design/icon.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"

#include <QToolButton>
#include <QVBoxLayout>

QVBoxLayout* addAdminTopBar(QWidget* page, const QString& title, std::function<void()> onAdd) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(title, page);
    bar->setLeading(backButton(page));
    if (onAdd) {
        auto* add = new QToolButton(bar);
        add->setObjectName(QStringLiteral("add"));
        add->setToolTip(QStringLiteral("Adaugă"));
        add->setAccessibleName(add->toolTip());
        add->setCursor(Qt::PointingHandCursor);
        Icon::apply(add, QStringLiteral("add"), QPalette::WindowText, 24);
        QObject::connect(add, &QToolButton::clicked, page, std::move(onAdd));
        bar->addAction(add);
    }
    for (QWidget* action : topActions(bar))
        bar->addAction(action);
    layout->addWidget(bar);
    return layout;
}

QCoro::Task<bool> sendChange(QPointer<QWidget> page, QCoro::Task<QJsonValue> request) {
    try {
        co_await std::move(request);
    } catch (...) {
        showError(page.data(), std::current_exception());
        co_return false;
    }
    co_return !page.isNull();
}
