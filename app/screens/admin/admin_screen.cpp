#include "screens/admin/admin_screen.h"

#include "api/admin_requests.h"
#include "api/formatters.h"
#include "components/common/content_page.h"
#include "components/common/show_notice.h"
#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/account/account_row.h"
#include "screens/admin/admin_audit_screen.h"
#include "screens/admin/admin_categories_screen.h"
#include "screens/admin/admin_chapters_screen.h"
#include "screens/admin/admin_questions_screen.h"
#include "screens/admin/admin_tags_screen.h"
#include "screens/admin/admin_users_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel* chevron() {
    auto* label = new PlainLabel;
    label->setPixmap(Icon::pixmap(QStringLiteral("chevron_right"),
                                  label->palette().color(QPalette::WindowText), 24,
                                  label->devicePixelRatioF()));
    return label;
}

} // namespace

AdminScreen::AdminScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminScreen"));
    layout_ = addPageTopBar(this, QStringLiteral("Administrare"));
    AppScope::of(this, &AdminScreen::rebuild);
    rebuild();
}

void AdminScreen::rebuild() {
    delete content_;
    auto* page = new ContentPage(this, 760, {16, 16, 16, 16}, true);
    content_ = page;
    layout_->addWidget(page, 1);
    const AppState& state = AppScope::read(this);
    if (state.account && !state.account->twoFactorTotp()) {
        const bool dark = palette().color(QPalette::Window).lightness() < 128;
        const ColorScheme& scheme = Theme::of(dark).scheme();
        auto* warning =
            new AccountRow(QStringLiteral("lock"), QStringLiteral("Activează aplicația Authenticator"),
                           QStringLiteral("Pentru administratori, verificarea în doi pași cu "
                                          "Authenticator e obligatorie (Cont > Verificarea în doi pași)."),
                           page);
        warning->setObjectName(QStringLiteral("authenticatorWarning"));
        warning->setCursor(Qt::ArrowCursor);
        warning->setStyleSheet(QStringLiteral("#authenticatorWarning { background: %1; border-radius: 12px; }"
                                              " #authenticatorWarning QLabel { color: %2; }")
                                   .arg(scheme.errorContainer.name(), scheme.onErrorContainer.name()));
        page->addWidget(warning);
    }
    addEntry(QStringLiteral("quiz"), QStringLiteral("Întrebări"),
             QStringLiteral("Caută, modifică, adaugă; mută între capitole (și din „De clasificat”)"),
             QStringLiteral("questions"), [this] { open(new AdminQuestionsScreen(Navigator::of(this))); });
    addEntry(QStringLiteral("book"), QStringLiteral("Capitole"),
             QStringLiteral("Adaugă, redenumește, reordonează (= ordinea de învățare)"),
             QStringLiteral("chapters"), [this] { open(new AdminChaptersScreen(Navigator::of(this))); });
    addEntry(QStringLiteral("sell"), QStringLiteral("Etichete"),
             QStringLiteral("cu imagine, mai multe răspunsuri, capcană, ..."), QStringLiteral("tags"),
             [this] { open(new AdminTagsScreen(Navigator::of(this))); });
    addEntry(QStringLiteral("badge"), QStringLiteral("Categorii și ponderi"),
             QStringLiteral("Regulile de examen; ponderea capitolelor în simulare"),
             QStringLiteral("categories"), [this] { open(new AdminCategoriesScreen(Navigator::of(this))); });
    addEntry(QStringLiteral("people"), QStringLiteral("Useri"),
             QStringLiteral("Rol de administrator, deblocare"), QStringLiteral("users"),
             [this] { open(new AdminUsersScreen(Navigator::of(this))); });
    addEntry(QStringLiteral("history"), QStringLiteral("Jurnalul administrării"),
             QStringLiteral("Ce a făcut fiecare administrator"), QStringLiteral("audit"),
             [this] { open(new AdminAuditScreen(Navigator::of(this))); });
    addEntry(QStringLiteral("calculate"), QStringLiteral("Recalculează întrebările capcană"),
             QStringLiteral("Se face și automat, zilnic"), QStringLiteral("recalculate"),
             [this] { recalculate(); });
}

void AdminScreen::addEntry(const QString& icon, const QString& title, const QString& subtitle,
                           const QString& name, std::function<void()> onTap) {
    auto* row = new AccountRow(icon, title, subtitle, content_, chevron());
    row->setObjectName(name);
    row->setProperty("card", true);
    passLabelClicksTo(row);
    connect(row, &AccountRow::activated, this, std::move(onTap));
    static_cast<ContentPage*>(content_)->addWidget(row);
}

void AdminScreen::open(QWidget* page) {
    Navigator::of(this)->push(page);
}

QCoro::Task<> AdminScreen::recalculate() {
    QPointer<AdminScreen> self(this);
    QJsonValue answer;
    try {
        answer = co_await AppScope::read(this).api().post(AdminRequests::kRecalculate);
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    showInfo(this, QStringLiteral("Statistica recalculată pentru ") +
                       nr(answer.toObject().value(QLatin1String("questions")), QStringLiteral("întrebare"),
                          QStringLiteral("întrebări")) +
                       u'.');
}
