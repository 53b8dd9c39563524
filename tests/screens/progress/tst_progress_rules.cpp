#include "api/progress.h"
#include "api/simulation_score.h"
#include "api/today_plan.h"
#include "api/train_stat.h"
#include "screens/chapters/chapter_rows.h"
#include "screens/home/step_texts.h"
#include "screens/progress/exam_date_dialog.h"
#include "screens/progress/history_chart.h"
#include "screens/progress/readiness_conditions.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <QToolTip>

namespace {

QJsonObject chapter(int total, std::optional<double> learnedPct) {
    QJsonObject entry{{"totalQuestions", total}};
    if (learnedPct)
        entry.insert(QStringLiteral("learnedPct"), *learnedPct);
    return entry;
}

QJsonObject progressWith(double readiness, const QJsonArray& chapters, const QStringList& missing) {
    return {{"readinessPct", readiness},
            {"chapters", chapters},
            {"state", QJsonObject{{"label", "În lucru"}, {"missing", QJsonArray::fromStringList(missing)}}}};
}

// Rows of the bar area in one column of the picture that differ from its top row, and of those the
// ones in `full`.
std::pair<int, int> paintedRows(const QImage& picture, int x, QRgb full) {
    const QRgb background = picture.pixel(x, 0);
    int painted = 0;
    int inFull = 0;
    for (int y = 0; y < HistoryChart::kHeight; ++y) {
        painted += picture.pixel(x, y) != background;
        inFull += picture.pixel(x, y) == full;
    }
    return {painted, inFull};
}

const QString kSimulationsLeft =
    QStringLiteral("Mai ai de dat 10 simulări admise la rând, cu cel mult jumătate din greșelile permise.");
const QString kNoRules =
    QStringLiteral("Categoria nu are încă regulile examenului, așa că simulările nu pot fi admise.");

} // namespace

class TestProgressRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The three conditions of "Gata de examen" at their edges.
    void readiness_data() {
        QTest::addColumn<QJsonObject>("progress");
        QTest::addColumn<QList<bool>>("met");
        QTest::addColumn<QStringList>("details");
        const QJsonArray ready{chapter(10, 80)};
        QTest::newRow("readiness 89.9") << progressWith(89.9, ready, {}) << QList<bool>{false, true, true}
                                        << QStringList{"acum 90%", "toate capitolele", "făcut"};
        QTest::newRow("readiness 90") << progressWith(90, ready, {}) << QList<bool>{true, true, true}
                                      << QStringList{"acum 90%", "toate capitolele", "făcut"};
        QTest::newRow("a chapter at 69.9")
            << progressWith(95, {chapter(10, 80), chapter(12, 69.9)}, {}) << QList<bool>{true, false, true}
            << QStringList{"acum 95%", "mai ai 1 capitol sub 70%", "făcut"};
        QTest::newRow("three chapters under 70")
            << progressWith(95, {chapter(10, 10), chapter(12, 20), chapter(3, std::nullopt)}, {})
            << QList<bool>{true, false, true}
            << QStringList{"acum 95%", "mai ai 3 capitole sub 70%", "făcut"};
        QTest::newRow("a chapter at 70")
            << progressWith(95, {chapter(10, 70)}, {}) << QList<bool>{true, true, true}
            << QStringList{"acum 95%", "toate capitolele", "făcut"};
        QTest::newRow("no chapters") << progressWith(95, {}, {}) << QList<bool>{true, false, true}
                                     << QStringList{"acum 95%", "toate capitolele", "făcut"};
        QTest::newRow("an empty chapter is not weak")
            << progressWith(95, {chapter(10, 90), chapter(0, std::nullopt)}, {})
            << QList<bool>{true, true, true} << QStringList{"acum 95%", "toate capitolele", "făcut"};
        QTest::newRow("simulations missing")
            << progressWith(95, ready, {"Mai ai 2 capitole sub 70% învățat.", kSimulationsLeft})
            << QList<bool>{true, true, false}
            << QStringList{"acum 95%", "toate capitolele", kSimulationsLeft};
        QTest::newRow("no exam rules")
            << progressWith(95, ready, {kNoRules}) << QList<bool>{true, true, false}
            << QStringList{"acum 95%", "toate capitolele", kNoRules};
        QTest::newRow("only chapters missing")
            << progressWith(95, ready, {"Mai ai 2 capitole sub 70% învățat."})
            << QList<bool>{true, true, true} << QStringList{"acum 95%", "toate capitolele", "făcut"};
    }
    void readiness() {
        QFETCH(QJsonObject, progress);
        QList<bool> met;
        QStringList details;
        for (const ReadinessCondition& condition : readinessConditions(Progress(progress))) {
            met << condition.met;
            details << condition.detail;
        }
        QTEST(met, "met");
        QTEST(details, "details");
    }

    // The last 30 UTC days end today; a day before them is left out and the busiest day inside
    // them is 120 pixels tall, its correct part in the full colour.
    void historyChart() {
        const QDateTime now(QDate(2026, 3, 15), QTime(23, 30), Qt::UTC);
        const QList<HistoryDay> history{
            HistoryDay({{"date", "2026-02-13"}, {"answered", 50}, {"correct", 50}}),
            HistoryDay({{"date", "2026-02-14"}, {"answered", 4}, {"correct", 4}}),
            HistoryDay({{"date", "2026-03-01"}, {"answered", 1}, {"correct", 1}}),
            HistoryDay({{"date", "2026-03-10"}, {"answered", 3}, {"correct", 5}}),
            HistoryDay({{"date", "2026-03-15"}, {"answered", 10}, {"correct", 7}}),
        };
        HistoryChart chart(history, now);
        QCOMPARE(chart.days().size(), 30);
        QCOMPARE(chart.days().first().date, QStringLiteral("2026-02-14"));
        QCOMPARE(chart.days().last().date, QStringLiteral("2026-03-15"));

        chart.resize(360, chart.height());
        const QImage picture = chart.grab().toImage();
        const QRgb full = chart.palette().color(QPalette::Highlight).rgb();
        const auto column = [&chart](int day) { return int(chart.slot(day).center().x()); };
        QCOMPARE(paintedRows(picture, column(29), full), std::pair(120, 84)); // today: 10 answers, 7 correct
        QCOMPARE(paintedRows(picture, column(0), full), std::pair(48, 48));   // the first day: 4 of 4
        // More correct than answered: drawn as all 3 correct, nothing above them.
        QCOMPARE(paintedRows(picture, column(24), full), std::pair(36, 36));
        QCOMPARE(paintedRows(picture, column(23), full), std::pair(0, 0));

        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTest::mouseMove(&chart, QPoint(column(29), 100));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("2026-03-15: 10 răspunsuri, 7 corecte"));
        QTest::mouseMove(&chart, QPoint(column(15), 130));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("2026-03-01: 1 răspuns, 1 corect"));
    }

    // The chart names its values at the left and its days below the bars, and draws both.
    void historyAxes_data() {
        QTest::addColumn<int>("most");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("one answer") << 1 << QList<int>{0, 1};
        QTest::newRow("two") << 2 << QList<int>{0, 1, 2};
        QTest::newRow("odd") << 7 << QList<int>{0, 4, 7};
        QTest::newRow("busy day") << 50 << QList<int>{0, 25, 50};
    }
    void historyAxes() {
        QFETCH(int, most);
        QTEST(valueTicks(most), "values");

        const QDateTime now(QDate(2026, 3, 15), QTime(8, 0), Qt::UTC);
        HistoryChart chart({HistoryDay({{"date", "2026-03-15"}, {"answered", most}, {"correct", 0}})}, now);
        QCOMPARE(dateTicks(chart.days()),
                 (QList<std::pair<int, QString>>{
                     {1, "15.02"}, {8, "22.02"}, {15, "01.03"}, {22, "08.03"}, {29, "15.03"}}));
        chart.resize(360, chart.height());
        const QImage picture = chart.grab().toImage();
        const QRgb background = picture.pixel(picture.width() / 2, 0);
        const auto inked = [&](const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (picture.pixel(x, y) != background)
                        return true;
            return false;
        };
        // The values left of the first bar, the dates under the bars.
        const int firstBar = int(chart.slot(0).left());
        QVERIFY(firstBar >= 16);
        QVERIFY(inked(QRect(0, 0, firstBar - 2, HistoryChart::kHeight)));
        QVERIFY(chart.height() > HistoryChart::kHeight + 8);
        QVERIFY(inked(QRect(firstBar, HistoryChart::kHeight + 2, chart.width() - firstBar,
                            chart.height() - HistoryChart::kHeight - 2)));
    }

    // In progress mode the rows follow the service (weakest first) with each chapter's place in the
    // catalogue; otherwise, or without progress, the catalogue's order.
    void chapterOrder_data() {
        QTest::addColumn<bool>("progressMode");
        QTest::addColumn<QList<int>>("progressIds");
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<bool>>("withProgress");
        QTest::newRow("weakest first") << true << QList<int>{17, 11} << QList<int>{7, 1} << QList<int>{17, 11}
                                       << QList<bool>{true, true};
        QTest::newRow("not in the catalogue") << true << QList<int>{99, 12} << QList<int>{0, 2}
                                              << QList<int>{99, 12} << QList<bool>{true, true};
        QTest::newRow("no progress") << true << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                     << QList<int>{11, 12, 13, 14, 15, 16, 17}
                                     << QList<bool>{false, false, false, false, false, false, false};
        QTest::newRow("catalogue") << false << QList<int>{17, 11} << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                   << QList<int>{11, 12, 13, 14, 15, 16, 17}
                                   << QList<bool>{true, false, false, false, false, false, true};
    }
    void chapterOrder() {
        QFETCH(bool, progressMode);
        QFETCH(QList<int>, progressIds);
        QList<Chapter> catalogue;
        for (int id = 11; id <= 17; ++id)
            catalogue << Chapter(
                {{"id", id}, {"name", QStringLiteral("Capitolul %1").arg(id)}, {"questionCount", 5}});
        QList<ChapterProgress> progress;
        for (int id : progressIds)
            progress << ChapterProgress({{"chapterId", id}, {"name", "Din progres"}, {"totalQuestions", 3}});
        QList<int> orders, ids;
        QList<bool> withProgress;
        for (const ChapterRow& row : chapterRows(catalogue, progress, progressMode)) {
            orders << row.order;
            ids << row.chapter.id();
            withProgress << row.progress.has_value();
        }
        QTEST(orders, "orders");
        QTEST(ids, "ids");
        QTEST(withProgress, "withProgress");
    }

    // The calendar opens on the exam date, 30 days on without one, and never outside its days.
    void calendarStart_data() {
        QTest::addColumn<std::optional<QDate>>("examDate");
        QTest::addColumn<QDate>("initial");
        const QDate today(2026, 3, 15);
        QTest::newRow("no date") << std::optional<QDate>() << today.addDays(30);
        QTest::newRow("a date ahead") << std::optional(today.addDays(100)) << today.addDays(100);
        QTest::newRow("a past date") << std::optional(today.addDays(-3)) << today;
        QTest::newRow("beyond the last day") << std::optional(today.addDays(900)) << today.addDays(730);
    }
    void calendarStart() {
        QFETCH(std::optional<QDate>, examDate);
        QTEST(ExamDateDialog::initialDay(examDate, QDate(2026, 3, 15)), "initial");
    }

    void rowPercents_data() {
        QTest::addColumn<std::optional<double>>("pct");
        QTest::addColumn<QString>("shown");
        QTest::newRow("66.5") << std::optional(66.5) << "67%";
        QTest::newRow("66.4") << std::optional(66.4) << "66%";
        QTest::newRow("absent") << std::optional<double>() << "–";
    }
    void rowPercents() {
        QFETCH(std::optional<double>, pct);
        QTEST(rowPercent(pct), "shown");
    }

    // The today card's status line by the days left to the exam.
    void todayStatusLine_data() {
        QTest::addColumn<QJsonObject>("today");
        QTest::addColumn<std::optional<int>>("daysLeft");
        QTest::addColumn<QString>("status");
        const QJsonObject plain{{"planTarget", 20}, {"answered", 5}};
        QTest::newRow("no exam date") << plain << std::optional<int>() << "5 / 20 răspunsuri";
        QTest::newRow("exam today") << plain << std::optional(0) << "5 / 20 răspunsuri · examenul e azi";
        QTest::newRow("exam tomorrow") << plain << std::optional(1) << "5 / 20 răspunsuri · examen mâine";
        QTest::newRow("in 5 days") << plain << std::optional(5) << "5 / 20 răspunsuri · examen în 5 zile";
        QTest::newRow("a simulation due")
            << QJsonObject{{"planTarget", 1},
                           {"answered", 0},
                           {"simulationRequired", true},
                           {"simulations", 0}}
            << std::optional(21) << "0 / 1 răspuns · simulări azi: 0 · examen în 21 de zile";
    }
    void todayStatusLine() {
        QFETCH(QJsonObject, today);
        QFETCH(std::optional<int>, daysLeft);
        QTEST(todayStatus(TodayPlan(today), daysLeft), "status");
    }

    // The step texts of a scope not started, before its percentage and with it.
    void stepTexts() {
        QCOMPARE(textStat(TrainStat({}), 26, 10), QStringLiteral("Încă nu ai început."));
        QCOMPARE(
            textStat(TrainStat({{"answeredTotal", 3}, {"windowAnswered", 3}, {"windowCorrect", 2}}), 26, 10),
            QStringLiteral("Ai răspuns la 3 întrebări. Procentul apare după încă 7 întrebări."));
        QCOMPARE(
            textStat(TrainStat(
                         {{"answeredTotal", 40}, {"windowAnswered", 26}, {"windowCorrect", 20}, {"pct", 76}}),
                     26, 10),
            QStringLiteral("Ai știut 20 din ultimele 26 · 76%"));
        QCOMPARE(
            textStat(
                TrainStat({{"answeredTotal", 12}, {"windowAnswered", 12}, {"windowCorrect", 9}, {"pct", 75}}),
                26, 10),
            QStringLiteral("Ai știut 9 din 12 · 75%"));
        QCOMPARE(textSimulari(SimulationScore({{"done", 2}, {"passed", 1}}), 3),
                 QStringLiteral("Ai trecut 1 din 2 grile. Procentul apare de la 3 grile."));
        QCOMPARE(todayHeading(TodayPlan({{"planTarget", 0}})), QStringLiteral("Ținta de azi: 0 răspunsuri"));
        QCOMPARE(todayShare(TodayPlan({{"planTarget", 0}, {"answered", 4}})), 0.0);
        QCOMPARE(currentStep({}), QStringLiteral("zilnic"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestProgressRules test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_progress_rules.moc"
