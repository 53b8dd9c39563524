#include "screens/account/events_screen.h"

#include "api/account_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/account/event_wording.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

EventsScreen::EventsScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("eventsScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Jurnal de securitate"));
    Api& api = AppScope::read(this).api();
    layout->addWidget(Loader::create<QJsonValue>(
                          this,
                          [&api]() -> QCoro::Task<QJsonValue> {
                              co_return co_await api.get(AccountRequests::kSecurityEvents);
                          },
                          [](const QJsonValue& answer, const Loader::Reload&) { return page(answer); }),
                      1);
}

QWidget* EventsScreen::page(const QJsonValue& answer) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    for (const QJsonValue& item : answer.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject event = item.toObject();
        auto* row = new QWidget(content);
        row->setObjectName(QStringLiteral("event"));
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(16, 4, 16, 4);
        rowLayout->setSpacing(0);
        auto* title = new PlainLabel(eventTitle(event.value(QStringLiteral("type")).toString()), row);
        title->setObjectName(QStringLiteral("eventTitle"));
        auto* subtitle = new PlainLabel(eventSubtitle(event), row);
        subtitle->setObjectName(QStringLiteral("eventSubtitle"));
        subtitle->setProperty("muted", true);
        rowLayout->addWidget(title);
        rowLayout->addWidget(subtitle);
        content->addWidget(row);
    }
    content->column()->addStretch();
    return content;
}
