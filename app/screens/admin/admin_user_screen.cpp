#include "screens/admin/admin_user_screen.h"

#include "api/account.h"
#include "api/admin_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/loader.h"
#include "components/common/show_notice.h"
#include "components/design/section_title.h"
#include "components/design/switch.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/account/account_row.h"
#include "screens/account/event_wording.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString headerSubtitle(const Account& account) {
    QString methods;
    if (account.twoFactorTotp())
        methods += QStringLiteral("Authenticator ");
    if (account.twoFactorEmail())
        methods += QStringLiteral("email");
    if (methods.isEmpty())
        methods = QStringLiteral("nu");
    return account.displayName().value_or(QString()) + QStringLiteral(" · email ") +
           (account.emailVerified() ? QStringLiteral("confirmat") : QStringLiteral("neconfirmat")) +
           QStringLiteral(" · doi pași: ") + methods;
}

AccountRow* compactRow(const QString& title, const QString& subtitle, const QString& name, QWidget* parent) {
    auto* row = new AccountRow(QString(), title, subtitle, parent);
    row->setObjectName(name);
    row->setCursor(Qt::ArrowCursor);
    return row;
}

constexpr int kShownEvents = 30;

} // namespace

AdminUserScreen::AdminUserScreen(int id, QWidget* parent)
    : QWidget(parent)
    , id_(id) {
    setObjectName(QStringLiteral("adminUserScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("User"));
    Api& api = AppScope::read(this).api();
    loader_ = Loader::create<QJsonObject>(
        this,
        [&api, id]() -> QCoro::Task<QJsonObject> {
            co_return requireObject(co_await api.get(AdminRequests::user(id)));
        },
        [this](const QJsonObject& answer, const Loader::Reload&) { return page(answer); });
    layout->addWidget(loader_, 1);
}

QWidget* AdminUserScreen::page(const QJsonObject& answer) {
    auto* content = new ContentPage(nullptr, 760, {16, 16, 16, 16}, true);
    const Account account(answer.value(QLatin1String("account")).toObject());
    auto* header =
        new AccountRow(QStringLiteral("person"), account.email().value_or(QStringLiteral("(fără email)")),
                       headerSubtitle(account), content);
    header->setObjectName(QStringLiteral("userHeader"));
    header->setCursor(Qt::ArrowCursor);
    content->addWidget(header);

    const AppState& state = AppScope::read(this);
    const bool own = state.account && state.account->id() == account.id();
    auto* role = new Switch(QStringLiteral("Administrator"));
    role->setObjectName(QStringLiteral("adminRole"));
    role->setChecked(account.isAdmin());
    role->setEnabled(!own);
    auto* roleRow = new AccountRow(
        QStringLiteral("admin_panel_settings"), QStringLiteral("Administrator"),
        own ? QStringLiteral("Nu îți poți scoate singur rolul.")
            : QStringLiteral(
                  "Poate fi mai mulți administratori; fiecare trebuie să-și activeze Authenticator. "
                  "Rămâne cel puțin unul."),
        content, role);
    roleRow->setObjectName(QStringLiteral("roleRow"));
    roleRow->setCursor(Qt::ArrowCursor);
    content->addWidget(roleRow);
    connect(role, &Switch::clicked, this,
            [this, role, admin = account.isAdmin(), email = account.email().value_or(QString())](bool on) {
                // The switch shows the loaded role until the reloaded page shows the new one.
                role->setChecked(admin);
                changeRole(on, email);
            });

    // A row of its own, so it stays above the sessions.
    auto* buttonRow = new QWidget(content);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* unlock = new QPushButton(QStringLiteral("Deblochează"));
    unlock->setObjectName(QStringLiteral("unlock"));
    unlock->setProperty("variant", QStringLiteral("outlined"));
    auto* signOut = new QPushButton(QStringLiteral("Delogare peste tot"));
    signOut->setObjectName(QStringLiteral("signOutEverywhere"));
    signOut->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(unlock);
    buttons->addWidget(signOut);
    buttons->addStretch();
    content->addWidget(buttonRow);
    connect(unlock, &QPushButton::clicked, this, [this] {
        act(QStringLiteral("POST"), AdminRequests::unlockUser(id_), std::nullopt,
            QStringLiteral("Deblocat."));
    });
    connect(signOut, &QPushButton::clicked, this, [this] {
        act(QStringLiteral("POST"), AdminRequests::signOutUser(id_), std::nullopt,
            QStringLiteral("Delogat de pe toate dispozitivele."));
    });

    content->addWidget(new SectionTitle(QStringLiteral("Sesiuni active"), content));
    const QList<QJsonObject> sessions = readList(answer.value(QLatin1String("sessions")));
    if (sessions.isEmpty()) {
        auto* none = new PlainLabel(
            QStringLiteral("Nicio sesiune activă: nu e conectat pe niciun dispozitiv."), content);
        none->setObjectName(QStringLiteral("noSessions"));
        none->setProperty("muted", true);
        content->addWidget(none);
    }
    for (const QJsonObject& session : sessions) {
        const auto name = readTextOrNone(session.value(QLatin1String("deviceName")));
        const auto type = readTextOrNone(session.value(QLatin1String("deviceType")));
        content->addWidget(compactRow(name ? *name : type.value_or(QString()),
                                      fmtDateTime(readInstant(session.value(QLatin1String("lastUsedAt")))),
                                      QStringLiteral("session"), content));
    }
    content->addWidget(new SectionTitle(QStringLiteral("Jurnal de securitate"), content));
    const QList<QJsonObject> events = readList(answer.value(QLatin1String("securityEvents")));
    for (const QJsonObject& event : events.first(std::min<qsizetype>(events.size(), kShownEvents))) {
        content->addWidget(compactRow(eventTitle(event.value(QLatin1String("type")).toString()),
                                      eventSubtitle(event), QStringLiteral("securityEvent"), content));
    }
    return content;
}

namespace {

// A role change: the question before it, its confirming button, the notice after it, the body sent.
struct RoleChange {
    QString title;
    QString text;
    QString button;
    QString done;
    QJsonObject body;
};

RoleChange roleChange(bool admin, const QString& email) {
    if (admin)
        return {QStringLiteral("Faci administrator?"),
                email + QStringLiteral(" va putea modifica întrebările, capitolele, categoriile și rolurile "
                                       "celorlalți useri."),
                QStringLiteral("Fă administrator"), QStringLiteral("E administrator."),
                QJsonObject{{QStringLiteral("role"), QStringLiteral("ADMIN")}}};
    return {QStringLiteral("Scoți rolul de administrator?"),
            email + QStringLiteral(" nu va mai avea acces la administrare."), QStringLiteral("Scoate rolul"),
            QStringLiteral("Nu mai e administrator."),
            QJsonObject{{QStringLiteral("role"), QStringLiteral("USER")}}};
}

} // namespace

QCoro::Task<> AdminUserScreen::changeRole(bool admin, QString email) {
    QPointer<AdminUserScreen> self(this);
    const RoleChange change = roleChange(admin, email);
    const bool sure = co_await confirm(this, change.title, change.text, change.button);
    if (!self || !sure)
        co_return;
    co_await act(QStringLiteral("PUT"), AdminRequests::userRole(id_), change.body, change.done);
}

QCoro::Task<> AdminUserScreen::act(QString method, QString path, std::optional<QJsonObject> body,
                                   QString message) {
    QPointer<AdminUserScreen> self(this);
    Api& api = AppScope::read(this).api();
    try {
        if (method == QLatin1String("PUT"))
            co_await api.put(path, body.value_or(QJsonObject()));
        else
            co_await api.post(path, body);
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    showInfo(this, message);
    loader_->reload();
}
