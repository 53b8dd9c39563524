#include "screens/progress/history_chart.h"

#include "ui/theme.h"

#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kDays = 30;

} // namespace

QList<ChartDay> lastThirtyDays(const QList<HistoryDay>& history, const QDateTime& now) {
    QHash<QString, HistoryDay> byDate;
    for (const HistoryDay& day : history)
        byDate.insert(day.date(), day);
    const QDateTime utc = now.toUTC();
    QList<ChartDay> days;
    for (int n = kDays - 1; n >= 0; --n) {
        const QString date =
            utc.addSecs(-qint64(n) * 24 * 3600).date().toString(QStringLiteral("yyyy-MM-dd"));
        const auto found = byDate.constFind(date);
        days.append(found == byDate.constEnd() ? ChartDay{date}
                                               : ChartDay{date, found->answered(), found->correct()});
    }
    return days;
}

BarParts barParts(const ChartDay& day, int most) {
    const int answered = std::max(day.answered, 0);
    const int correct = std::clamp(day.correct, 0, answered);
    const double scale = double(HistoryChart::kTallest) / std::max(most, 1);
    return {correct * scale, (answered - correct) * scale};
}

QString barTooltip(const ChartDay& day) {
    return QStringLiteral("%1: %2 %3, %4 %5")
        .arg(day.date)
        .arg(day.answered)
        .arg(std::abs(day.answered) == 1 ? QStringLiteral("răspuns") : QStringLiteral("răspunsuri"))
        .arg(day.correct)
        .arg(std::abs(day.correct) == 1 ? QStringLiteral("corect") : QStringLiteral("corecte"));
}

QList<int> valueTicks(int most) {
    most = std::max(most, 1);
    QList<int> ticks{0};
    if (most >= 2)
        ticks.append((most + 1) / 2);
    ticks.append(most);
    return ticks;
}

QList<std::pair<int, QString>> dateTicks(const QList<ChartDay>& days) {
    QList<std::pair<int, QString>> ticks;
    for (qsizetype k = days.size() - 1; k >= 0; k -= 7) {
        const QDate day = QDate::fromString(days.at(k).date, QStringLiteral("yyyy-MM-dd"));
        ticks.prepend({int(k), day.toString(QStringLiteral("dd.MM"))});
    }
    return ticks;
}

HistoryChart::HistoryChart(const QList<HistoryDay>& history, const QDateTime& now, QWidget* parent)
    : QWidget(parent)
    , days_(lastThirtyDays(history, now))
    , most_(1) {
    setObjectName(QStringLiteral("historyChart"));
    setFixedHeight(kHeight + kDatesHeight);
    setMinimumWidth(kValuesWidth + kDays * 3);
    for (const ChartDay& day : days_)
        most_ = std::max(most_, day.answered);
}

QRectF HistoryChart::slot(int index) const {
    const double width = double(this->width() - kValuesWidth) / kDays;
    return {kValuesWidth + index * width, 0, width, double(kHeight)};
}

bool HistoryChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = int(std::floor((help->pos().x() - kValuesWidth) * kDays /
                                         double(std::max(width() - kValuesWidth, 1))));
        if (index >= 0 && index < days_.size())
            QToolTip::showText(help->globalPos(), barTooltip(days_.at(index)), this, slot(index).toRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void HistoryChart::paintAxes(QPainter& p) {
    const QColor line = palette().color(QPalette::Mid);
    const QColor text = palette().color(QPalette::PlaceholderText);
    QFont small(Theme::kBodyFamily);
    small.setPixelSize(11);
    p.setFont(small);
    const double bottom = kHeight;
    for (int value : valueTicks(most_)) {
        const double y = bottom - double(value) * kTallest / most_;
        // A short mark at the axis only: lines across would cut through the bars.
        p.setPen(QPen(line, 1));
        p.drawLine(QPointF(kValuesWidth - 4, y - 0.5), QPointF(kValuesWidth - 1, y - 0.5));
        p.setPen(text);
        p.drawText(QRectF(0, y - 8, kValuesWidth - 7, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(value));
    }
    p.setPen(text);
    for (const auto& [index, label] : dateTicks(days_)) {
        // Centred under its bar, kept inside the chart at either end.
        const double labelWidth = p.fontMetrics().horizontalAdvance(label) + 4;
        const double left =
            std::clamp(slot(index).center().x() - labelWidth / 2, double(kValuesWidth), width() - labelWidth);
        p.drawText(QRectF(left, kHeight + 2, labelWidth, kDatesHeight - 2), Qt::AlignCenter, label);
    }
}

void HistoryChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintAxes(p);
    const QColor primary = palette().color(QPalette::Highlight);
    QColor light = primary;
    light.setAlphaF(0.35);
    for (int k = 0; k < days_.size(); ++k) {
        const BarParts parts = barParts(days_.at(k), most_);
        const QRectF area = slot(k).adjusted(1, 0, -1, 0);
        const double bottom = area.bottom();
        p.fillRect(QRectF(area.left(), bottom - parts.correct, area.width(), parts.correct), primary);
        p.fillRect(QRectF(area.left(), bottom - parts.correct - parts.wrong, area.width(), parts.wrong),
                   light);
    }
}
