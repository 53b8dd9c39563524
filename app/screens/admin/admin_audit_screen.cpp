#include "screens/admin/admin_audit_screen.h"

#include "api/admin_requests.h"
#include "api/audit_entry.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/account/account_row.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QVBoxLayout>

AdminAuditScreen::AdminAuditScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminAuditScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Jurnalul administrării"));
    Api& api = AppScope::read(this).api();
    layout->addWidget(Loader::create<Log>(
                          this,
                          [&api]() -> QCoro::Task<Log> {
                              Api::Query query;
                              query.insert(QStringLiteral("limit"), QStringLiteral("300"));
                              // Each answer is awaited on a line of its own: GCC 12 loses a temporary awaited
                              // inside an aggregate's initialiser.
                              Log log;
                              log.entries = co_await api.get(AdminRequests::kAudit, query);
                              const QJsonValue chapters = co_await api.get(AdminRequests::kChapters);
                              for (const QJsonObject& chapter : readList(chapters))
                                  log.chapterNames.insert(readInt(chapter.value(QLatin1String("id"))),
                                                          chapter.value(QLatin1String("name")).toString());
                              co_return log;
                          },
                          [this](const Log& log, const Loader::Reload&) { return page(log); }),
                      1);
}

QWidget* AdminAuditScreen::page(const Log& log) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    const QList<QJsonObject> entries = readList(log.entries);
    if (entries.isEmpty())
        content->addWidget(new PlainLabel(QStringLiteral("Nicio modificare încă."), content));
    for (const QJsonObject& item : entries) {
        const AuditEntry entry(item);
        auto* row = new AccountRow(QStringLiteral("history"), entry.title(log.chapterNames), entry.subtitle(),
                                   content);
        row->setObjectName(QStringLiteral("auditEntry"));
        row->setCursor(Qt::ArrowCursor);
        content->addWidget(row);
    }
    return content;
}
