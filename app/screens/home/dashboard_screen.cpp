#include "screens/home/dashboard_screen.h"

#include "api/account_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/progress_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/common/show_notice.h"
#include "components/design/icon.h"
#include "components/procente/inel_procent.h"
#include "screens/exam/test_launcher.h"
#include "screens/home/card_treapta.h"
#include "screens/home/dashboard_header.h"
#include "screens/home/lista_domenii.h"
#include "screens/home/numar_treapta.h"
#include "screens/home/panou_trepte.h"
#include "screens/home/step_texts.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A section heading with its step number when it has one, and the explanation below it.
QWidget* titlu(std::optional<int> number, const QString& heading, const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 8);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (number)
        row->addWidget(new NumarTreapta(*number, 32, box));
    auto* title = new PlainLabel(heading, box);
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setWordWrap(true);
    row->addWidget(title, 1);
    column->addLayout(row);
    auto* explanation = new PlainLabel(text, box);
    explanation->setObjectName(QStringLiteral("titluText"));
    explanation->setProperty("muted", true);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    return box;
}

QLabel* iconLabel(const QString& name, const QColor& colour, QWidget* parent) {
    auto* label = new PlainLabel(parent);
    label->setPixmap(Icon::pixmap(name, colour, 28, parent->devicePixelRatioF()));
    label->setFixedSize(28, 28);
    return label;
}

} // namespace

DashboardScreen::DashboardScreen(Open open, QWidget* parent)
    : QWidget(parent)
    , open_(std::move(open)) {
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Loader::create<Figures>(
        this, [this] { return load(); },
        [this](const Figures& figures, const Loader::Reload&) { return page(figures); }));
}

QCoro::Task<DashboardScreen::Figures> DashboardScreen::load() {
    AppState& state = AppScope::read(this);
    const QString category = state.categoryCode;
    try {
        co_await state.loadAccount();
    } catch (const std::exception&) {
        // The greeting then uses the account already known; the figures still load.
    }
    Api& api = state.api();
    const QJsonValue progress = co_await api.get(ProgressRequests::progress(category));
    const QJsonValue overview = co_await api.get(ProgressRequests::trainingOverview(category));
    co_return Figures{Progress(progress.toObject()), TrainingOverview(overview.toObject())};
}

QWidget* DashboardScreen::page(const Figures& figures) {
    const AppState& state = AppScope::read(this);
    const std::optional<Category> category = state.currentCategory();
    const TrainingOverview& overview = figures.overview;
    auto* content = new ContentPage(nullptr, 900, {16, 16, 16, 16}, true);
    content->setObjectName(QStringLiteral("dashboardContent"));

    content->addWidget(new DashboardHeader(state.account ? state.account->displayName() : std::nullopt,
                                           category, figures.progress.readinessPct(), content));

    if (state.account && !state.account->emailVerified()) {
        auto* card = new QFrame(content);
        card->setObjectName(QStringLiteral("confirmEmailCard"));
        card->setProperty("card", true);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(16, 12, 16, 12);
        row->addWidget(
            iconLabel(QStringLiteral("mark_email_unread"), palette().color(QPalette::Highlight), card));
        auto* title = new PlainLabel(QStringLiteral("Confirmă adresa de email"), card);
        title->setProperty("textStyle", QStringLiteral("titleMedium"));
        row->addWidget(title, 1);
        auto* resend = new QPushButton(QStringLiteral("Retrimite"), card);
        resend->setObjectName(QStringLiteral("resendConfirmation"));
        resend->setCursor(Qt::PointingHandCursor);
        connect(resend, &QPushButton::clicked, this, [this] { resendConfirmation(); });
        row->addWidget(resend);
        content->addWidget(card);
    }

    content->addWidget(
        titlu(std::nullopt, QStringLiteral("Programul tău de antrenament"),
              QStringLiteral("Trei trepte, în ordine: întâi pe domenii, apoi din toate domeniile, la "
                             "sfârșit simularea de examen. Bulina arată cât știi: verde de la 90%, "
                             "galbenă de la 50%, roșie sub 50%."),
              content));
    const auto trainAll = [this] { openTraining(this); };
    const auto simulate = [this] { startTest(this, QStringLiteral("simulare")); };
    content->addWidget(new PanouTrepte(
        overview, [open = open_] { open(0, QStringLiteral("domenii")); }, trainAll, simulate, content));

    const QString window = QString::number(overview.window());
    const QString minAnswers = QString::number(overview.minAnswers());
    const QString questions = nr(overview.window(), QStringLiteral("întrebare"), QStringLiteral("întrebări"));
    content->addWidget(
        titlu(1, QStringLiteral("Testare pe domenii"),
              QStringLiteral("Alege un domeniu. Întrebările lui vin una după alta, fără grilă. De la "
                             "a %1-a întrebare vezi câte ai știut din câte și procentul; după %2, "
                             "procentul e pe ultimele %3.")
                  .arg(minAnswers, questions, window),
              content));
    content->addWidget(new ListaDomenii(
        overview, [this](const TrainingDomain& domain) { openTraining(this, domain.id(), domain.name()); },
        content));

    content->addWidget(
        titlu(2, QStringLiteral("Testare pe toate domeniile"),
              QStringLiteral("Întrebări din toate domeniile, amestecate, una după alta, fără grilă. "
                             "Procentul se calculează la fel: de la a %1-a întrebare, pe ultimele %2.")
                  .arg(minAnswers, window),
              content));
    const TrainStat all = overview.allDomains();
    content->addWidget(new CardTreapta(all.color(), textStat(all, overview.window(), overview.minAnswers()),
                                       QStringLiteral("Începe testarea"), QStringLiteral("play_arrow"),
                                       trainAll, all.pct(), content));

    const QString rules =
        category && category->rulesKnown() ? QStringLiteral(": ") + category->rules() : QString();
    content->addWidget(titlu(
        3, QStringLiteral("Simulare de examen"),
        QStringLiteral("Grila de examen, cu ceas%1. De la %2 făcute vezi câte ai trecut din "
                       "câte, cu aceeași bulină.")
            .arg(rules, nr(overview.minSimulations(), QStringLiteral("grilă"), QStringLiteral("grile"))),
        content));
    const SimulationScore simulations = overview.simulations();
    content->addWidget(new CardTreapta(
        simulations.color(), textSimulari(simulations, overview.minSimulations()),
        QStringLiteral("Începe simularea"), QStringLiteral("timer"), simulate, simulations.pct(), content));

    if (const std::optional<TodayPlan> today = figures.progress.today())
        content->addWidget(
            todayCard(*today, figures.progress.daysLeft(), figures.progress.streakDays(), content));

    auto* links = new QHBoxLayout;
    const auto addLink = [&](const char* name, const QString& label, int area) {
        auto* link = new QPushButton(label, content);
        link->setObjectName(QString::fromLatin1(name));
        link->setProperty("variant", QStringLiteral("text"));
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QPushButton::clicked, this, [open = open_, area] { open(area, std::nullopt); });
        links->addWidget(link);
    };
    addLink("allProgress", QStringLiteral("Vezi tot progresul"), 2);
    addLink("otherTraining", QStringLiteral("Celelalte antrenamente"), 1);
    links->addStretch();
    content->column()->insertLayout(content->column()->count() - 1, links);
    return content;
}

QWidget* DashboardScreen::todayCard(const TodayPlan& today, std::optional<int> daysLeft, int streakDays,
                                    QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("todayCard"));
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(today.planDone()
                        ? iconLabel(QStringLiteral("check_circle"), QColor::fromRgba(0xFF2FB36F), card)
                        : iconLabel(QStringLiteral("calendar_today"), QColor::fromRgba(0xFF0A56A3), card));
    auto* texts = new QVBoxLayout;
    auto* heading = new PlainLabel(todayHeading(today), card);
    heading->setObjectName(QStringLiteral("todayHeading"));
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    texts->addWidget(heading);
    auto* explanation = new PlainLabel(todayExplanation(daysLeft), card);
    explanation->setProperty("muted", true);
    explanation->setWordWrap(true);
    texts->addWidget(explanation);
    head->addLayout(texts, 1);
    if (streakDays > 0) {
        auto* chip = new QFrame(card);
        chip->setObjectName(QStringLiteral("streakChip"));
        chip->setProperty("chip", true);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(4, 0, 4, 0);
        auto* flame = new PlainLabel(chip);
        flame->setPixmap(Icon::pixmap(QStringLiteral("local_fire_department"), QColor::fromRgba(0xFFF7B500),
                                      18, devicePixelRatioF()));
        chipRow->addWidget(flame);
        chipRow->addWidget(new PlainLabel(
            nr(streakDays, QStringLiteral("zi"), QStringLiteral("zile")) + QStringLiteral(" la rând"), chip));
        head->addWidget(chip, 0, Qt::AlignTop);
    }
    column->addLayout(head);

    auto* bar = new QProgressBar(card);
    bar->setObjectName(QStringLiteral("todayBar"));
    bar->setRange(0, 1000);
    bar->setValue(qRound(todayShare(today) * 1000));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    column->addWidget(bar);

    auto* status = new PlainLabel(todayStatus(today, daysLeft), card);
    status->setObjectName(QStringLiteral("todayStatus"));
    status->setWordWrap(true);
    column->addWidget(status);
    return card;
}

QCoro::Task<> DashboardScreen::resendConfirmation() {
    QPointer<DashboardScreen> self(this);
    Api& api = AppScope::read(this).api();
    try {
        co_await api.post(AccountRequests::kResendConfirmation);
        if (self)
            showInfo(self, QStringLiteral("Am trimis din nou emailul."));
    } catch (const std::exception& error) {
        if (self)
            showError(self, error);
    }
}
