#include "components/top_actions/top_actions.h"

#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QPointer>
#include <QToolButton>

namespace {

QToolButton* action(QWidget* parent, const char* name, const QString& icon, const QString& tooltip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    Icon::apply(button, icon, QPalette::WindowText, 24);
    return button;
}

} // namespace

QList<QWidget*> topActions(QWidget* parent) {
    auto* home = action(parent, "actionHome", QStringLiteral("home"), QStringLiteral("Acasă"));
    QObject::connect(home, &QToolButton::clicked, home, [home] { go(home, 0); });
    auto* account =
        action(parent, "actionAccount", QStringLiteral("manage_accounts"), QStringLiteral("Cont și setări"));
    QObject::connect(account, &QToolButton::clicked, account, [account] { go(account, 3); });
    auto* signOut =
        action(parent, "actionSignOut", QStringLiteral("logout"), QStringLiteral("Ieșire din cont"));
    QObject::connect(signOut, &QToolButton::clicked, signOut, [signOut] { confirmSignOut(signOut); });
    return {new ButonTema(parent), home, account, signOut};
}

void go(const QWidget* context, int area) {
    AppState& state = AppScope::read(context);
    if (Navigator* navigator = Navigator::of(context))
        navigator->popToFirst();
    state.openTab(area);
}

QCoro::Task<> confirmSignOut(QWidget* context) {
    AppState& state = AppScope::read(context);
    QPointer<Navigator> navigator = Navigator::of(context);
    const bool confirmed =
        co_await confirm(context, QStringLiteral("Ieși din cont?"),
                         QStringLiteral("Te poți autentifica din nou oricând."), QStringLiteral("Ieșire"));
    if (!confirmed || !navigator)
        co_return;
    navigator->popToFirst();
    try {
        co_await state.logout();
    } catch (const std::exception& error) {
        // Api::logout ends the session locally even without the service; what is left is the
        // secure store refusing to forget the token.
        if (navigator)
            showError(navigator, error);
    }
}
