#include "shell/root.h"

#include "components/common/error_text.h"
#include "components/common/spinner.h"
#include "screens/auth/confirm_email_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/category_choice_screen.h"
#include "screens/home_shell/home_shell.h"
#include "shell/velmora_app.h"
#include "state/app_scope.h"

#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

Root::Root(QWidget* parent)
    : QWidget(parent)
    , stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("root"));
    AppScope::of(this, &Root::refresh);
    refresh();
}

void Root::refresh() {
    const AppState& state = AppScope::read(this);
    const RootBranch wanted = rootBranch(state);
    // The start-error page shows the current message, so it is rebuilt on every change.
    if (branch_ == wanted && wanted != RootBranch::StartError)
        return;
    branch_ = wanted;
    QWidget* old = stack_->currentWidget();
    stack_->setCurrentIndex(stack_->addWidget(makeBranch(wanted)));
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
}

QWidget* Root::makeBranch(RootBranch branch) {
    switch (branch) {
    case RootBranch::Loading:
        return makeLoading();
    case RootBranch::StartError:
        return makeStartError();
    case RootBranch::SignIn:
        return new LoginScreen(this);
    case RootBranch::EmailGate:
        return new ConfirmEmailScreen(this);
    case RootBranch::CategoryChoice:
        return new CategoryChoiceScreen(this);
    case RootBranch::Shell:
        return new HomeShell(this);
    }
    return nullptr;
}

QWidget* Root::makeLoading() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(page), 0, Qt::AlignCenter);
    return page;
}

QWidget* Root::makeStartError() {
    AppState& state = AppScope::read(this);
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(16);
    layout->addStretch();
    auto* message = new ErrorText(state.startError.value_or(QString()), page);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    auto* retry = new QPushButton(QStringLiteral("Încearcă din nou"), page);
    retry->setObjectName(QStringLiteral("retry"));
    connect(retry, &QPushButton::clicked, this, [this, &state] {
        state.restartLoading();
        VelmoraApp::runStart(state, this);
    });
    layout->addWidget(retry, 0, Qt::AlignCenter);
    layout->addStretch();
    return page;
}
