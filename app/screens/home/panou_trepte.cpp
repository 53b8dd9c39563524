#include "screens/home/panou_trepte.h"

#include "api/training_overview.h"
#include "components/design/icon.h"
#include "screens/home/bulina.h"
#include "screens/home/clickable_card.h"
#include "screens/home/numar_treapta.h"
#include "screens/home/step_texts.h"
#include "ui/plain_label.h"

#include <QBoxLayout>

namespace {

const QColor kPanel = QColor::fromRgba(0xFF1B2029);

// One step of the panel; a click anywhere on it runs the step.
QWidget* celulaTreapta(int number, const QString& title, const std::optional<QString>& color,
                       std::optional<int> pct, const QStringList& lines, std::function<void()> action,
                       QWidget* parent) {
    auto* cell = new ClickableCard(std::move(action), parent);
    cell->setObjectName(QStringLiteral("celulaTreapta%1").arg(number));
    cell->setProperty("card", false);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(new NumarTreapta(number, 28, cell));
    auto* name = new PlainLabel(title, cell);
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    name->setStyleSheet(QStringLiteral("color: white;"));
    name->setWordWrap(true);
    head->addWidget(name, 1);
    auto* chevron = new PlainLabel(cell);
    chevron->setPixmap(
        Icon::pixmap(QStringLiteral("chevron_right"), Qt::white, 20, cell->devicePixelRatioF()));
    head->addWidget(chevron);
    column->addLayout(head);

    auto* score = new QHBoxLayout;
    score->addWidget(new Bulina(color, true, cell));
    auto* value = new PlainLabel(pct ? QString::number(*pct) + QLatin1Char('%') : QStringLiteral("—"), cell);
    value->setObjectName(QStringLiteral("celulaPct"));
    value->setProperty("textStyle", QStringLiteral("headlineMedium"));
    value->setStyleSheet(pct ? QStringLiteral("color: white;")
                             : QStringLiteral("color: rgba(255,255,255,0.54);"));
    score->addWidget(value);
    score->addStretch();
    column->addLayout(score);

    for (const QString& line : lines) {
        auto* text = new PlainLabel(line, cell);
        text->setObjectName(QStringLiteral("celulaLine"));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.8);"));
        column->addWidget(text);
    }
    column->addStretch();
    cell->passLabelClicks();
    return cell;
}

} // namespace

PanouTrepte::PanouTrepte(const TrainingOverview& overview, std::function<void()> step1,
                         std::function<void()> step2, std::function<void()> step3, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("panouTrepte"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#panouTrepte { background: #1B2029; border-radius: 16px; }"));
    cells_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    cells_->setContentsMargins(4, 4, 4, 4);
    cells_->setSpacing(0);

    const DomainsSummary domains = overview.domainsSummary();
    const TrainStat all = overview.allDomains();
    const SimulationScore simulations = overview.simulations();
    const QList<QWidget*> cells{
        celulaTreapta(1, QStringLiteral("Testare pe domenii"), domains.color(), domains.pct(),
                      domainsStepLines(domains), std::move(step1), this),
        celulaTreapta(2, QStringLiteral("Testare pe toate domeniile"), all.color(), all.pct(),
                      allDomainsStepLines(all, overview.window(), overview.minAnswers()), std::move(step2),
                      this),
        celulaTreapta(3, QStringLiteral("Simulare de examen"), simulations.color(), simulations.pct(),
                      simulationsStepLines(simulations, overview.minSimulations()), std::move(step3), this)};
    for (QWidget* cell : cells) {
        if (cell != cells.first()) {
            auto* line = new QFrame(this);
            line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.12);"));
            separators_ << line;
            cells_->addWidget(line);
        }
        cells_->addWidget(cell, 1);
    }
    arrange();
}

bool PanouTrepte::sideBySide() const {
    return width() >= kSideBySideFrom;
}

void PanouTrepte::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void PanouTrepte::arrange() {
    const bool across = sideBySide();
    cells_->setDirection(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QFrame* line : separators_) {
        line->setMinimumSize(across ? QSize(1, 0) : QSize(0, 1));
        line->setMaximumSize(across ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    }
}
