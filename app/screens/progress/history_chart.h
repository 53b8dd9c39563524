#pragma once

#include "api/history_day.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class QPainter;

// The answers of one day of the chart.
struct ChartDay {
    QString date;
    int answered = 0;
    int correct = 0;
};

// The bar of a day: the correct part below in the full colour, the wrong part above it lighter.
struct BarParts {
    double correct;
    double wrong;
};

// The last 30 UTC days up to now, oldest first, with the answers the history gives for each.
QList<ChartDay> lastThirtyDays(const QList<HistoryDay>& history, const QDateTime& now);
// The heights of a day's bar when the busiest day is `most` answers tall. Correct answers beyond
// those answered count as answered, so no part is ever negative.
BarParts barParts(const ChartDay& day, int most);
// "2025-06-30: 10 răspunsuri, 7 corecte".
QString barTooltip(const ChartDay& day);
// The answer counts marked on the value axis: 0, the middle and the busiest day's count.
QList<int> valueTicks(int most);
// The days named under the bars, each as its index and "15.03": every 7th day back from today.
QList<std::pair<int, QString>> dateTicks(const QList<ChartDay>& days);

// The answers of each of the last 30 days as bars, with a tooltip per bar; the answer counts on an
// axis at the left and the dates under the bars.
class HistoryChart : public QWidget {
    Q_OBJECT

public:
    // The bars' area; the dates take kDatesHeight below it, the counts kValuesWidth at its left.
    static constexpr int kHeight = 140;
    static constexpr int kTallest = 120;
    static constexpr int kValuesWidth = 32;
    static constexpr int kDatesHeight = 20;

    explicit HistoryChart(const QList<HistoryDay>& history,
                          const QDateTime& now = QDateTime::currentDateTimeUtc(), QWidget* parent = nullptr);

    const QList<ChartDay>& days() const { return days_; }
    // The bar's area of a day.
    QRectF slot(int index) const;

    QSize sizeHint() const override { return {600, kHeight + kDatesHeight}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintAxes(QPainter& p);

    QList<ChartDay> days_;
    int most_;
};
