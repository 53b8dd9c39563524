#include "shell/velmora_app.h"

#include "components/common/derulare_tastatura.h"
#include "components/common/show_notice.h"
#include "shell/root.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

QCoro::Task<> startReporting(AppState* state, QPointer<QWidget> reporter) {
    try {
        co_await state->start();
    } catch (...) {
        if (reporter)
            showError(reporter, std::current_exception());
    }
}

} // namespace

VelmoraApp::VelmoraApp(AppState* state, QWidget* parent)
    : QWidget(parent)
    , state_(state) {
    setObjectName(QStringLiteral("velmoraApp"));
    AppScope::install(this, state);
    window()->setWindowTitle(QStringLiteral("Velmora"));
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    applyTheme();
    DerulareTastatura::actiuni();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new Navigator(new Root(this), this);
    layout->addWidget(navigator_);
    notices_ = new Notices(this);
    connect(state_, &AppState::changed, this, &VelmoraApp::applyTheme);
    connect(state_, &AppState::sessionNotRemembered, this, [this] {
        showInfo(this, QStringLiteral("Ești conectat, dar depozitul securizat al sistemului nu e disponibil: "
                                      "la următoarea pornire va trebui să te conectezi din nou."));
    });
}

void VelmoraApp::runStart(AppState& state, QWidget* reporter) {
    startReporting(&state, reporter);
}

void VelmoraApp::applyTheme() {
    const bool dark = state_->tema != AppState::kTemaLuminos;
    if (themed_ && dark == dark_)
        return;
    themed_ = true;
    dark_ = dark;
    const Theme& t = Theme::of(dark);
    QApplication::setPalette(t.palette());
    qApp->setStyleSheet(t.styleSheet());
}
