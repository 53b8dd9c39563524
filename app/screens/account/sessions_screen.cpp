#include "screens/account/sessions_screen.h"

#include "api/account_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/common/show_notice.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/account/account_row.h"
#include "state/app_scope.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString deviceIcon(const QString& type) {
    if (type == QLatin1String("android"))
        return QStringLiteral("smartphone");
    if (type == QLatin1String("web"))
        return QStringLiteral("language");
    return QStringLiteral("computer");
}

QString sessionTitle(const QJsonObject& session, bool current) {
    const auto name = readTextOrNone(session.value(QStringLiteral("deviceName")));
    const auto type = readTextOrNone(session.value(QStringLiteral("deviceType")));
    QString title = name ? *name : type ? *type : QStringLiteral("Dispozitiv");
    if (current)
        title += QStringLiteral(" (acesta)");
    return title;
}

QString trustedDeviceSubtitle(const QJsonObject& device) {
    return QStringLiteral("Nu cere al doilea pas până la ") +
           fmtDateTime(readInstant(device.value(QStringLiteral("expiresAt"))));
}

// The id goes back into the path exactly as the service wrote it.
QString idText(const QJsonValue& id) {
    return id.isDouble() ? QString::number(id.toInteger()) : id.toString();
}

QToolButton* closeButton(const QString& name, const QString& tooltip) {
    auto* close = new QToolButton;
    close->setObjectName(name);
    close->setToolTip(tooltip);
    close->setAccessibleName(tooltip);
    close->setCursor(Qt::PointingHandCursor);
    Icon::apply(close, QStringLiteral("logout"), QPalette::WindowText, 24);
    return close;
}

QString sessionSubtitle(const QJsonObject& session) {
    QString subtitle = QStringLiteral("Ultima folosire: ") +
                       fmtDateTime(readInstant(session.value(QStringLiteral("lastUsedAt"))));
    if (const auto ip = readTextOrNone(session.value(QStringLiteral("ip"))))
        subtitle += QStringLiteral(" · ") + *ip;
    return subtitle;
}

} // namespace

SessionsScreen::SessionsScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sessionsScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Sesiuni active"));
    Api& api = AppScope::read(this).api();
    layout->addWidget(
        Loader::create<QJsonObject>(
            this,
            [&api]() -> QCoro::Task<QJsonObject> {
                co_return requireObject(co_await api.get(AccountRequests::kSessions));
            },
            [this](const QJsonObject& answer, const Loader::Reload& reload) { return page(answer, reload); }),
        1);
}

QWidget* SessionsScreen::page(const QJsonObject& answer, const std::function<void()>& reload) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    const QJsonValue current = answer.value(QStringLiteral("current"));
    for (const QJsonObject& session : readList(answer.value(QStringLiteral("sessions"))))
        content->addWidget(card(session, session.value(QStringLiteral("id")) == current, reload, content));
    const QList<QJsonObject> devices = readList(answer.value(QStringLiteral("trustedDevices")));
    if (!devices.isEmpty())
        content->addWidget(new SectionTitle(QStringLiteral("Dispozitive de încredere"), content));
    for (const QJsonObject& device : devices)
        content->addWidget(trustedDeviceCard(device, reload, content));
    content->column()->addStretch();
    return content;
}

QWidget* SessionsScreen::card(const QJsonObject& session, bool current, const std::function<void()>& reload,
                              QWidget* parent) {
    QToolButton* close =
        current ? nullptr : closeButton(QStringLiteral("closeSession"), QStringLiteral("Închide sesiunea"));
    auto* row = new AccountRow(deviceIcon(session.value(QStringLiteral("deviceType")).toString()),
                               sessionTitle(session, current), sessionSubtitle(session), parent, close);
    row->setObjectName(QStringLiteral("session"));
    row->setProperty("card", true);
    row->setCursor(Qt::ArrowCursor);
    if (close) {
        const QString path = AccountRequests::session(idText(session.value(QStringLiteral("id"))));
        connect(close, &QToolButton::clicked, this,
                [this, close, path, reload] { closeOne(close, path, reload); });
    }
    return row;
}

QWidget* SessionsScreen::trustedDeviceCard(const QJsonObject& device, const std::function<void()>& reload,
                                           QWidget* parent) {
    QToolButton* close = closeButton(QStringLiteral("closeTrustedDevice"),
                                     QStringLiteral("Închide dispozitivul de încredere"));
    auto* row = new AccountRow(QStringLiteral("verified"), QStringLiteral("Dispozitiv de încredere"),
                               trustedDeviceSubtitle(device), parent, close);
    row->setObjectName(QStringLiteral("trustedDevice"));
    row->setProperty("card", true);
    row->setCursor(Qt::ArrowCursor);
    const QString path = AccountRequests::trustedDevice(idText(device.value(QStringLiteral("id"))));
    connect(close, &QToolButton::clicked, this,
            [this, close, path, reload] { closeOne(close, path, reload); });
    return row;
}

QCoro::Task<> SessionsScreen::closeOne(QPointer<QAbstractButton> button, QString path,
                                       std::function<void()> reload) {
    QPointer<SessionsScreen> self(this);
    // One tap, one request: the button stays off until the answer.
    button->setEnabled(false);
    try {
        co_await AppScope::read(this).api().del(path);
    } catch (...) {
        if (button)
            button->setEnabled(true);
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (self)
        reload();
}
