#include "screens/progress/progress_screen.h"

#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/progress_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/buton_mare.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/procente/bara_procent.h"
#include "components/procente/buton_explicatie.h"
#include "components/procente/inel_procent.h"
#include "screens/exam/butoane_capitol.h"
#include "screens/exam/result_screen.h"
#include "screens/exam/test_launcher.h"
#include "screens/home/clickable_card.h"
#include "screens/progress/goal_row.h"
#include "screens/progress/history_chart.h"
#include "screens/progress/readiness_conditions.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kRezumat = QStringLiteral("rezumat");
const QString kSimulari = QStringLiteral("simulari");
const QString kEvolutie = QStringLiteral("evolutie");

QLabel* explicatie(const QString& text, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(QStringLiteral("explicatie"));
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QFrame* card(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setProperty("card", true);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    return frame;
}

QLabel* icon(const QString& name, const QColor& colour, QWidget* parent) {
    auto* label = new PlainLabel(parent);
    label->setPixmap(Icon::pixmap(name, colour, 24, parent->devicePixelRatioF()));
    label->setFixedSize(24, 24);
    return label;
}

// An empty circle: a condition not met yet.
QLabel* emptyCircle(QWidget* parent) {
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap circle(QSize(24, 24) * ratio);
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter p(&circle);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(parent->palette().color(QPalette::Mid), 2));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.end();
    auto* label = new PlainLabel(parent);
    label->setPixmap(circle);
    label->setFixedSize(24, 24);
    return label;
}

QWidget* conditie(const ReadinessCondition& condition, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("conditie"));
    row->setProperty("met", condition.met);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel* mark = condition.met ? icon(QStringLiteral("check_circle"), QColor::fromRgba(0xFF2FB36F), row)
                                 : emptyCircle(row);
    mark->setObjectName(QStringLiteral("conditieMark"));
    layout->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new PlainLabel(condition.title, row);
    title->setObjectName(QStringLiteral("conditieTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* detail = new PlainLabel(condition.detail, row);
    detail->setObjectName(QStringLiteral("conditieDetail"));
    detail->setProperty("muted", true);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    if (condition.marime)
        layout->addWidget(new ButonExplicatie(*condition.marime, row), 0, Qt::AlignTop);
    return row;
}

// "2 min" for 61 seconds: the minutes begun.
QString minutesUsed(int seconds) {
    return QString::number((seconds + 59) / 60) + QStringLiteral(" min");
}

} // namespace

ProgressScreen::ProgressScreen(std::optional<QString> sub, std::function<void()> openChapters,
                               QWidget* parent)
    : QWidget(parent)
    , sub_(sub.value_or(kRezumat))
    , openChapters_(std::move(openChapters)) {
    setObjectName(QStringLiteral("progressScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Loader::create<Figures>(
        this, [this] { return load(); },
        [this](const Figures& figures, const Loader::Reload& reload) { return page(figures, reload); }));
}

QCoro::Task<ProgressScreen::Figures> ProgressScreen::load() {
    const AppState& state = AppScope::read(this);
    Api& api = state.api();
    const QString category = state.categoryCode;
    const bool evolution = sub_ == kEvolutie;
    const QJsonValue progress = co_await api.get(ProgressRequests::progress(category));
    Figures figures{Progress(progress.toObject()), {}, Goals()};
    if (!evolution)
        co_return figures;
    const QJsonValue history =
        co_await api.get(ProgressRequests::history(category), ProgressRequests::historyQuery());
    for (const QJsonObject& day : readList(history))
        figures.history << HistoryDay(day);
    const QJsonValue goals = co_await api.get(ProgressRequests::goals(category));
    figures.goals = Goals(goals.toObject());
    co_return figures;
}

QWidget* ProgressScreen::page(const Figures& figures, const std::function<void()>& reload) {
    auto* content = new ContentPage(nullptr, 900, {16, 16, 16, 16}, true);
    content->setObjectName(QStringLiteral("progressContent"));
    if (sub_ == kSimulari)
        addSimulations(content, figures.progress);
    else if (sub_ == kEvolutie)
        addEvolution(content, figures, reload);
    else
        addSummary(content, figures.progress);
    content->addSpacing(24);
    return content;
}

void ProgressScreen::addSummary(ContentPage* content, const Progress& progress) {
    const QColor blue = QColor::fromRgba(ButonMare::kBrandBlue);
    content->addWidget(new AntetPagina(
        QStringLiteral("Progres"), Icon::icon(QStringLiteral("insights"), Qt::black, 32, devicePixelRatioF()),
        QStringLiteral("%1 și %2 din %3.")
            .arg(nr(progress.seen(), QStringLiteral("văzută"), QStringLiteral("văzute")),
                 nr(progress.learned(), QStringLiteral("învățată"), QStringLiteral("învățate")),
                 nr(progress.totalQuestions(), QStringLiteral("întrebare"), QStringLiteral("întrebări"))),
        blue, new InelProcent(progress.readinessPct(), QStringLiteral("pregătire")), content));

    content->addWidget(new SectionTitle(QStringLiteral("Ținta: Gata de examen"), content));
    content->addWidget(explicatie(QStringLiteral("Ești gata de examen când toate trei sunt bifate. Acum: %1.")
                                      .arg(progress.stateLabel()),
                                  content));
    QFrame* conditions = card(content, "readinessCard");
    for (const ReadinessCondition& condition : readinessConditions(progress))
        conditions->layout()->addWidget(conditie(condition, conditions));
    content->addWidget(conditions);

    content->addWidget(new SectionTitle(QStringLiteral("Procentele tale"), content));
    content->addWidget(explicatie(
        QStringLiteral("Apasă (i) la fiecare ca să vezi ce înseamnă, cum crește și cum se calculează."),
        content));
    QFrame* bars = card(content, "percentCard");
    bars->layout()->addWidget(new BaraProcent(Marime::pregatire, progress.readinessPct(), 12, bars));
    bars->layout()->addWidget(new BaraProcent(Marime::parcurs, progress.seenPct(), 10, bars));
    bars->layout()->addWidget(new BaraProcent(Marime::invatat, progress.learnedPct(), 10, bars));
    if (const std::optional<double> pct = progress.correctnessPct())
        bars->layout()->addWidget(new BaraProcent(Marime::corectitudine, *pct, 10, bars));
    if (const std::optional<double> pct = progress.correctness7dPct())
        bars->layout()->addWidget(new BaraProcent(Marime::corectitudine7, *pct, 10, bars));
    content->addWidget(bars);

    content->addWidget(new SectionTitle(QStringLiteral("Cum cresc procentele dacă faci pașii"), content));
    content->addWidget(
        explicatie(QStringLiteral("Lucrează în ordine, de la 1 la 4 (la Teste sau pe Pornire)."), content));
    QFrame* steps = card(content, "stepsCard");
    const QList<std::pair<QString, QString>> growth{
        {QStringLiteral("Greșelile mele"),
         QStringLiteral(
             "O întrebare greșită, răspunsă corect de 2 ori la rând, devine învățată: cresc Învățat, "
             "nivelul de pregătire și corectitudinea.")},
        {QStringLiteral("Materie nouă"),
         QStringLiteral(
             "Fiecare întrebare nouă crește Parcurs; Învățat crește când o răspunzi corect a doua oară.")},
        {QStringLiteral("Repetare"),
         QStringLiteral("Ține Învățat sus: o întrebare nerepetată 30 zile iese din „învățate”.")},
        {QStringLiteral("Testul zilei"),
         QStringLiteral(
             "Le crește pe toate puțin: are greșeli, repetări, capitole slabe și întrebări noi.")}};
    for (int k = 0; k < growth.size(); ++k) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* number = new PlainLabel(QString::number(k + 1), steps);
        number->setAlignment(Qt::AlignCenter);
        number->setFixedSize(24, 24);
        number->setStyleSheet(QStringLiteral("background: #0A56A3; color: white; border-radius: 6px;"));
        row->addWidget(number, 0, Qt::AlignTop);
        auto* text =
            new PlainLabel(QStringLiteral("<b>%1: </b>%2")
                               .arg(growth.at(k).first.toHtmlEscaped(), growth.at(k).second.toHtmlEscaped()),
                           steps);
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        static_cast<QVBoxLayout*>(steps->layout())->addLayout(row);
    }
    content->addWidget(steps);

    content->addWidget(new SectionTitle(QStringLiteral("Capitolele"), content));
    content->addWidget(
        explicatie(QStringLiteral("Cât ai învățat din fiecare capitol, de la cel mai slab. La „Pe "
                                  "capitole” vezi tot și le exersezi."),
                   content));
    const QList<ChapterProgress> chapters = progress.chapters();
    if (chapters.isEmpty()) {
        auto* none = new PlainLabel(QStringLiteral("Încă nu ai răspuns la nicio întrebare."), content);
        none->setObjectName(QStringLiteral("noChapters"));
        content->addWidget(none);
    } else {
        QFrame* list = card(content, "chaptersCard");
        for (const ChapterProgress& chapter : chapters) {
            auto* row = new QWidget(list);
            row->setObjectName(QStringLiteral("chapterRow"));
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 4, 0, 4);
            auto* texts = new QVBoxLayout;
            auto* name = new PlainLabel(chapter.name(), row);
            name->setObjectName(QStringLiteral("chapterName"));
            name->setWordWrap(true);
            texts->addWidget(name);
            const double learned = chapter.learnedPct().value_or(0);
            auto* pct = new PlainLabel(QStringLiteral("învățat ") + InelProcent::text(learned), row);
            pct->setObjectName(QStringLiteral("chapterLearned"));
            pct->setProperty("muted", true);
            texts->addWidget(pct);
            auto* bar = new QProgressBar(row);
            bar->setRange(0, 1000);
            bar->setValue(qRound(BaraProcent::umplere(learned) * 1000));
            bar->setTextVisible(false);
            bar->setFixedHeight(8);
            texts->addWidget(bar);
            layout->addLayout(texts, 1);
            layout->addWidget(new ButoaneCapitol(chapter.chapterId(), chapter.name(), row), 0,
                              Qt::AlignVCenter);
            list->layout()->addWidget(row);
        }
        content->addWidget(list);
    }
    auto* detail = new QPushButton(QStringLiteral("Pe capitole, în detaliu"), content);
    detail->setObjectName(QStringLiteral("chaptersInDetail"));
    detail->setProperty("variant", QStringLiteral("text"));
    detail->setCursor(Qt::PointingHandCursor);
    Icon::apply(detail, QStringLiteral("book"), QPalette::Highlight, 20);
    connect(detail, &QPushButton::clicked, this, [open = openChapters_] { open(); });
    content->addWidget(detail, 0, Qt::AlignLeft);
}

void ProgressScreen::addSimulations(ContentPage* content, const Progress& progress) {
    content->addWidget(new AntetPagina(
        QStringLiteral("Simulări"), Icon::icon(QStringLiteral("timer"), Qt::black, 32, devicePixelRatioF()),
        QStringLiteral("Simulările de examen date, cu rezultatul."), QColor::fromRgba(ButonMare::kBrandBlue),
        nullptr, content));
    content->addWidget(
        explicatie(QStringLiteral("Pentru „Gata de examen” ai nevoie de 10 simulări admise la rând, cu "
                                  "cel mult jumătate din greșelile permise. Apasă pe o simulare ca să-i "
                                  "vezi întrebările."),
                   content));
    const QList<PastSimulation> simulations = progress.lastSimulations();
    if (simulations.isEmpty()) {
        auto* none = new PlainLabel(QStringLiteral("Nicio simulare încă."), content);
        none->setObjectName(QStringLiteral("noSimulations"));
        content->addWidget(none);
    }
    for (const PastSimulation& simulation : simulations) {
        auto* item = new ClickableCard(
            [this, id = simulation.id()] {
                Navigator* navigator = Navigator::of(this);
                navigator->push(new ResultScreen(id, navigator));
            },
            content);
        item->setObjectName(QStringLiteral("simulationCard"));
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        row->addWidget(simulation.passed()
                           ? icon(QStringLiteral("check_circle"), QColor::fromRgba(0xFF2FB36F), item)
                           : icon(QStringLiteral("cancel"), palette().color(QPalette::BrightText), item));
        auto* texts = new QVBoxLayout;
        auto* title = new PlainLabel(
            QStringLiteral("%1 din %2")
                .arg(nr(simulation.correct(), QStringLiteral("corectă"), QStringLiteral("corecte")))
                .arg(simulation.questionCount()),
            item);
        title->setObjectName(QStringLiteral("simulationTitle"));
        title->setProperty("textStyle", QStringLiteral("titleMedium"));
        texts->addWidget(title);
        QString when = fmtDateTime(simulation.finishedAt());
        if (const std::optional<int> seconds = simulation.secondsUsed())
            when += QStringLiteral(" · ") + minutesUsed(*seconds);
        auto* subtitle = new PlainLabel(when, item);
        subtitle->setObjectName(QStringLiteral("simulationWhen"));
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        row->addWidget(icon(QStringLiteral("chevron_right"), palette().color(QPalette::WindowText), item));
        item->passLabelClicks();
        content->addWidget(item);
    }
    if (const std::optional<QString> average = progress.averageSimulationScore()) {
        auto* label = new PlainLabel(QStringLiteral("Media răspunsurilor corecte: ") + *average, content);
        label->setObjectName(QStringLiteral("averageScore"));
        content->addWidget(label);
    }
    auto* start = new QPushButton(QStringLiteral("Fă o simulare de examen"), content);
    start->setObjectName(QStringLiteral("startSimulation"));
    start->setCursor(Qt::PointingHandCursor);
    Icon::apply(start, QStringLiteral("timer"), QPalette::HighlightedText, 20);
    connect(start, &QPushButton::clicked, this, [this] { startTest(this, QStringLiteral("simulare")); });
    content->addSpacing(12);
    content->addWidget(start, 0, Qt::AlignLeft);
}

void ProgressScreen::addEvolution(ContentPage* content, const Figures& figures,
                                  const std::function<void()>& reload) {
    content->addWidget(
        new AntetPagina(QStringLiteral("Evoluție"),
                        Icon::icon(QStringLiteral("show_chart"), Qt::black, 32, devicePixelRatioF()),
                        QStringLiteral("Cum ai lucrat în ultimele 30 zile și data examenului."),
                        QColor::fromRgba(ButonMare::kBrandBlue), nullptr, content));
    content->addWidget(new SectionTitle(QStringLiteral("Ultimele 30 zile"), content));
    content->addWidget(
        explicatie(QStringLiteral("Câte întrebări ai răspuns în fiecare zi: partea închisă = corecte, "
                                  "partea deschisă = greșite."),
                   content));
    QFrame* chart = card(content, "historyCard");
    if (figures.history.isEmpty()) {
        auto* none = new PlainLabel(QStringLiteral("Încă nu ai răspuns la nicio întrebare."), chart);
        none->setObjectName(QStringLiteral("noHistory"));
        chart->layout()->addWidget(none);
    } else {
        chart->layout()->addWidget(new HistoryChart(figures.history, QDateTime::currentDateTimeUtc(), chart));
    }
    content->addWidget(chart);

    const Progress& progress = figures.progress;
    if (progress.correctnessPct() || progress.correctness7dPct()) {
        QFrame* bars = card(content, "correctnessCard");
        if (const std::optional<double> pct = progress.correctness7dPct())
            bars->layout()->addWidget(new BaraProcent(Marime::corectitudine7, *pct, 10, bars));
        if (const std::optional<double> pct = progress.correctnessPct())
            bars->layout()->addWidget(new BaraProcent(Marime::corectitudine, *pct, 10, bars));
        content->addWidget(bars);
    }

    content->addWidget(new SectionTitle(QStringLiteral("Data examenului"), content));
    content->addWidget(
        explicatie(QStringLiteral("Din ea se calculează ținta de azi de pe Pornire: câte răspunsuri "
                                  "să dai pe zi ca să termini la timp."),
                   content));
    content->addWidget(new GoalRow(figures.goals, AppScope::read(this).categoryCode, reload, content));
}
