/*
 * Builds the main window and keeps it in step with the application state. A choice in the menu
 * first closes the drawer, then either changes the state's tab or starts something from the shell.
 * refresh(), which is handed to AppScope::of(), updates the title and the chip, arranges the menu
 * for the current width and replaces the area page when its key has changed. The fixed menu and
 * the drawer's menu both come from makeMenu(), so they are wired alike.
 */
#include "screens/home_shell/home_shell.h"

#include "components/common/show_notice.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "screens/account/account_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/chapters/capitole_screen.h"
#include "screens/chapters/domenii_screen.h"
#include "screens/exam/test_launcher.h"
#include "screens/home/dashboard_screen.h"
#include "screens/home/tests_screen.h"
#include "screens/home_shell/category_picker.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/meniu_lateral.h"
#include "screens/legislation/lege_screen.h"
#include "screens/progress/progress_screen.h"
#include "screens/video_sets/grile_video_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

HomeShell::HomeShell(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("homeShell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    side_ = makeMenu(this);
    side_->setFixedWidth(kMenuWidth);
    row->addWidget(side_);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    bar_ = new TopBar(QString(), this);
    menuButton_ = new QToolButton(bar_);
    menuButton_->setObjectName(QStringLiteral("menuButton"));
    menuButton_->setToolTip(QStringLiteral("Meniu"));
    menuButton_->setAccessibleName(menuButton_->toolTip());
    menuButton_->setCursor(Qt::PointingHandCursor);
    Icon::apply(menuButton_, QStringLiteral("menu"), QPalette::WindowText, 24);
    connect(menuButton_, &QToolButton::clicked, this, &HomeShell::openDrawer);
    bar_->setLeading(menuButton_);
    chip_ = new CategoryPicker(bar_);
    bar_->addAction(chip_);
    bar_->addAction(new ButonTema(bar_));
    column->addWidget(bar_);
    pageHolder_ = new QVBoxLayout;
    pageHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pageHolder_, 1);
    row->addLayout(column, 1);

    AppState& state = AppScope::of(this, &HomeShell::refresh);
    // Fills the shell for the first time. It must come after the bar, chip, menu and page holder
    // exist, because refresh() uses all of them.
    refresh();
    if (state.takeJustRegistered()) {
        // The zero timer holds the notice back until the event loop runs, when the constructor has
        // finished. With the shell as context, the call is dropped if the shell is destroyed
        // first.
        QTimer::singleShot(
            0, this, [this] { showInfo(this, QStringLiteral("Contul e creat și emailul confirmat.")); });
    }
}

MeniuLateral* HomeShell::makeMenu(QWidget* parent) {
    auto* menu = new MeniuLateral(parent);
    connect(menu, &MeniuLateral::openRequested, this, &HomeShell::open);
    connect(menu, &MeniuLateral::testRequested, this, &HomeShell::test);
    connect(menu, &MeniuLateral::toateRequested, this, &HomeShell::toate);
    connect(menu, &MeniuLateral::videoRequested, this, &HomeShell::video);
    connect(menu, &MeniuLateral::legeRequested, this, &HomeShell::lege);
    connect(menu, &MeniuLateral::adminRequested, this, &HomeShell::admin);
    connect(menu, &MeniuLateral::signOutRequested, this, &HomeShell::signOut);
    return menu;
}

MeniuLateral* HomeShell::menu() const {
    // The drawer's menu is looked up on demand, so there is no second pointer to clear when the
    // drawer closes.
    return drawer_ ? drawer_->findChild<MeniuLateral*>() : side_;
}

void HomeShell::refresh() {
    const AppState& state = AppScope::read(this);
    bar_->setTitle(titlu(state.tab, state.tabSub));
    chip_->setText(chipCategoryLabel(state.currentCategory()));
    chip_->setAccessibleName(chip_->text());
    arrange();
    showAreaPage();
}

void HomeShell::arrange() {
    const bool isWide = wide();
    side_->setVisible(isWide);
    menuButton_->setVisible(!isWide);
    // In the wide layout the side menu already shows the category. Tab 3 is the account page,
    // where the chip is left out at any width.
    chip_->setVisible(!isWide && AppScope::read(this).tab != 3);
    // Without this, a window widened past the limit would show the fixed menu and the drawer
    // together.
    if (isWide)
        closeDrawer();
}

void HomeShell::showAreaPage() {
    const AppState& state = AppScope::read(this);
    // The leading :: is needed because the member areaPage() hides the free function of that name.
    const AreaPage wanted = ::areaPage(state.tab, state.tabSub);
    // The key carries the category, data version and tab serial, so a change in one of them
    // replaces the page even within the same area. The account page has an empty key and stays
    // through all three.
    const QString key = pageKey(wanted, state.categoryCode, state.dataVersion, state.tabSerial);
    // A new identity drops the page and its state; the new one loads its data afresh.
    if (page_ && pageKind_ == wanted.kind && pageKey_ == key)
        return;
    if (page_) {
        pageHolder_->removeWidget(page_);
        // Hidden at once: the deletion waits for the event loop, and the page must not show until then.
        page_->hide();
        page_->deleteLater();
    }
    pageKind_ = wanted.kind;
    pageKey_ = key;
    page_ = makeAreaPage(wanted);
    page_->setObjectName(QStringLiteral("areaPage"));
    page_->setProperty("pageKey", key);
    pageHolder_->addWidget(page_);
}

QWidget* HomeShell::makeAreaPage(const AreaPage& wanted) {
    switch (wanted.kind) {
    case AreaPage::Kind::Domenii:
        return new DomeniiScreen(this);
    case AreaPage::Kind::Dashboard:
        return new DashboardScreen(
            [this](int area, std::optional<QString> sub) { open(area, std::move(sub)); }, this);
    // One screen serves both the tests and the progress area; the flag tells it which.
    case AreaPage::Kind::Capitole:
        return new CapitoleScreen(wanted.progress, this);
    case AreaPage::Kind::Tests:
        return new TestsScreen([this] { open(1, QStringLiteral("capitole")); }, this);
    case AreaPage::Kind::Progress:
        return new ProgressScreen(
            wanted.sub, [this] { open(2, QStringLiteral("capitole")); }, this);
    case AreaPage::Kind::Account:
        return new AccountScreen(this);
    }
    // Each case returns, so this serves only a kind the switch does not name.
    return new AccountScreen(this);
}

void HomeShell::openDrawer() {
    if (drawer_ || wide())
        return;
    drawer_ = new QWidget(this);
    drawer_->setObjectName(QStringLiteral("drawer"));
    drawer_->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the shade off the menu's own widgets, which inherit this
    // sheet.
    drawer_->setStyleSheet(QStringLiteral("QWidget#drawer { background: rgba(0, 0, 0, 0.5); }"));
    drawer_->setGeometry(rect());
    auto* menu = makeMenu(drawer_);
    // The drawer has no layout, so its menu is placed by hand here and again in resizeEvent().
    menu->setGeometry(0, 0, kDrawerWidth, height());
    drawer_->installEventFilter(this);
    drawer_->show();
    drawer_->raise();
    menu->setFocus(Qt::PopupFocusReason);
    // Focus on an entry lets the keyboard work at once. The popup reason matters: ElementMeniu
    // draws its focus ring only after Tab or Backtab.
    if (auto* first = menu->findChild<ElementMeniu*>())
        first->setFocus(Qt::PopupFocusReason);
}

void HomeShell::closeDrawer() {
    if (!drawer_)
        return;
    drawer_->hide();
    // closeDrawer() can run inside the click of an entry that lives in the drawer. Deleting at
    // once would destroy the sender during its own signal.
    drawer_->deleteLater();
    // Cleared now, not upon deletion, so drawerOpen() and menu() are right immediately and a new
    // drawer can be opened.
    drawer_ = nullptr;
}

bool HomeShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == drawer_) {
        // A click on the shade beside the drawer, or Escape, closes it.
        if (event->type() == QEvent::MouseButtonPress) {
            closeDrawer();
            return true;
        }
        // The focus is usually on a menu entry; a key press it leaves unhandled travels up through
        // its parents to the drawer, where this filter sees it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closeDrawer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HomeShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Goes first because it may close the drawer; only one that is still open needs the new
    // geometry.
    arrange();
    if (drawer_) {
        drawer_->setGeometry(rect());
        menu()->setGeometry(0, 0, kDrawerWidth, height());
    }
}

void HomeShell::open(int area, std::optional<QString> sub) {
    closeDrawer();
    AppScope::read(this).openTab(area, std::move(sub));
}

void HomeShell::test(const QString& mode) {
    // mode can refer to a string held by an entry's click handler in the drawer. It stays valid
    // for the next call because closeDrawer() only schedules the deletion.
    closeDrawer();
    startTest(this, mode);
}

void HomeShell::toate() {
    closeDrawer();
    openTraining(this);
}

void HomeShell::video() {
    closeDrawer();
    pushActivity(new GrileVideoScreen(Navigator::of(this)));
}

void HomeShell::lege() {
    closeDrawer();
    pushActivity(new LegeScreen(Navigator::of(this)));
}

void HomeShell::admin() {
    closeDrawer();
    Navigator* navigator = Navigator::of(this);
    // Pushed directly, not through pushActivity(), so closing this page does not bump the data
    // version from here.
    navigator->push(new AdminScreen(navigator));
}

void HomeShell::signOut() {
    closeDrawer();
    confirmSignOut(this);
}

QCoro::Task<> HomeShell::pushActivity(QWidget* page) {
    // The state outlives the shell, which may be gone (signed out) when the page closes.
    AppState& state = AppScope::read(this);
    // Once this resumes, no member may be touched; only the local reference to the state is used.
    co_await Navigator::of(this)->push(page);
    state.bump();
}
