#include "api/exam_view.h"
#include "screens/exam/exam_session.h"
#include "screens/running_test/exam_rules.h"
#include "screens/running_test/result_summary.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTest>

using namespace std::chrono;
using Ms = milliseconds;

Q_DECLARE_METATYPE(Ms)
Q_DECLARE_METATYPE(std::optional<Ms>)
Q_DECLARE_METATYPE(ExamActions)

namespace {

QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// An exam of n questions with ids 1..n; `selected` gives the sent answers by position.
ExamView examOf(int n, const QHash<int, QString>& selected = {}, bool reveals = false) {
    QJsonArray questions;
    for (int k = 0; k < n; ++k) {
        QJsonObject question{{"id", k + 1}, {"text", QStringLiteral("Întrebarea %1").arg(k + 1)}};
        QJsonObject item{{"question", question}};
        if (selected.contains(k)) {
            item.insert(QStringLiteral("selected"), selected.value(k));
            item.insert(QStringLiteral("correct"), true);
            item.insert(QStringLiteral("correctAnswers"), selected.value(k));
        }
        questions.append(item);
    }
    return ExamView(QJsonObject{{"id", 7},
                                {"category", "B"},
                                {"mode", "simulare"},
                                {"questionCount", n},
                                {"revealsAnswers", reveals},
                                {"questions", questions}});
}

ExamActions unsent(bool send, bool later, bool clear) {
    ExamActions a;
    a.sendEnabled = send;
    a.laterEnabled = later;
    a.clearEnabled = clear;
    return a;
}

ExamActions sentWith(bool next, bool anchors) {
    ExamActions a;
    a.closed = true;
    a.next = next;
    a.anchors = anchors;
    return a;
}

} // namespace

class TestExamScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a negative elapsed time (a clock behind the service's) starts afresh; once the whole
    // duration is spent the time is up.
    void countdownStart_data() {
        QTest::addColumn<QDateTime>("startedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<Ms>>("left");
        const std::optional<Ms> thirty = minutes(30);
        QTest::newRow("started in the future")
            << at("2025-03-01T10:05:00Z") << at("2025-03-01T10:00:00Z") << thirty;
        QTest::newRow("fresh") << at("2025-03-01T10:00:00Z") << at("2025-03-01T10:00:00Z") << thirty;
        QTest::newRow("resumed after 12 min 30 s") << at("2025-03-01T10:00:00Z") << at("2025-03-01T10:12:30Z")
                                                   << std::optional<Ms>(minutes(17) + seconds(30));
        QTest::newRow("one millisecond before the deadline")
            << at("2025-03-01T10:00:00Z") << at("2025-03-01T10:29:59.999Z") << std::optional<Ms>(1);
        QTest::newRow("exactly at the deadline")
            << at("2025-03-01T10:00:00Z") << at("2025-03-01T10:30:00Z") << std::optional<Ms>();
        QTest::newRow("past the duration")
            << at("2025-03-01T10:00:00Z") << at("2025-03-01T10:30:01Z") << std::optional<Ms>();
        QTest::newRow("days later") << at("2025-03-01T10:00:00Z") << at("2025-03-04T08:00:00Z")
                                    << std::optional<Ms>();
    }
    void countdownStart() {
        QFETCH(QDateTime, startedAt);
        QFETCH(QDateTime, now);
        QTEST(timeLeftAtStart(startedAt, minutes(30), now), "left");
    }

    void timeFormatAndColour_data() {
        QTest::addColumn<Ms>("left");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("colour");
        const QRgb amber = 0xFFF7B500, red = 0xFFFF8A80;
        QTest::newRow("29:05.9") << Ms(minutes(29) + seconds(5) + Ms(900)) << "29:05" << amber;
        QTest::newRow("two hours five") << Ms(minutes(125)) << "125:00" << amber;
        QTest::newRow("3:00 still amber") << Ms(minutes(3)) << "03:00" << amber;
        QTest::newRow("2:59.9 turns red") << Ms(minutes(3) - Ms(100)) << "02:59" << red;
        QTest::newRow("zero") << Ms(0) << "00:00" << red;
    }
    void timeFormatAndColour() {
        QFETCH(Ms, left);
        QTEST(fmt(left), "text");
        QTEST(timeColour(left), "colour");
    }

    // Which buttons the exam page offers, from the answers sent and the letters chosen.
    void actionRow_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("sentAt");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("reveals");
        QTest::addColumn<ExamActions>("actions");
        QTest::addColumn<int>("next");
        QTest::newRow("nothing chosen")
            << 3 << QList<int>{} << 0 << false << false << false << unsent(false, true, false) << 1;
        QTest::newRow("chosen") << 3 << QList<int>{} << 0 << true << false << false
                                << unsent(true, true, true) << 1;
        QTest::newRow("busy") << 3 << QList<int>{} << 0 << true << true << false
                              << unsent(false, false, false) << 1;
        QTest::newRow("only unanswered one: no later")
            << 3 << QList<int>{0, 2} << 1 << true << false << false << unsent(true, false, true) << -1;
        QTest::newRow("wraps around to the first")
            << 3 << QList<int>{1, 2} << 2 << false << false << false << sentWith(true, false) << 0;
        QTest::newRow("sent, nothing left")
            << 2 << QList<int>{0, 1} << 1 << false << false << false << sentWith(false, false) << -1;
        QTest::newRow("sent and shown")
            << 2 << QList<int>{0} << 0 << false << false << true << sentWith(true, true) << 1;
    }
    void actionRow() {
        QFETCH(int, count);
        QFETCH(QList<int>, sentAt);
        QFETCH(int, index);
        QFETCH(bool, choose);
        QFETCH(bool, busy);
        QFETCH(bool, reveals);
        QHash<int, QString> selected;
        for (int k : sentAt)
            selected.insert(k, QStringLiteral("B"));
        ExamSession session(examOf(count, selected, reveals));
        session.goTo(index);
        if (choose)
            session.choose(QStringLiteral("A"));
        session.setBusy(busy);
        QTEST(session.actions(), "actions");
        QTEST(session.nextOpen(), "next");
        QCOMPARE(session.remaining(), count - sentAt.size());
    }

    void pendingChoiceSurvivesMovesAndSentAnswersAreFixed() {
        ExamSession session(examOf(3, {{1, QStringLiteral("AC")}}));
        QCOMPARE(session.index(), 0);
        session.choose(QStringLiteral("C"));
        session.choose(QStringLiteral("A"));
        session.choose(QStringLiteral("B"));
        session.choose(QStringLiteral("B"));
        QCOMPARE(session.letters(), QStringLiteral("AC"));
        session.goTo(1);
        QVERIFY(!session.canChoose());
        session.choose(QStringLiteral("B"));
        QCOMPARE(session.letters(), QStringLiteral("AC"));
        session.goTo(99);
        QCOMPARE(session.index(), 2);
        QVERIFY(session.chosen().isEmpty());
        session.goTo(-4);
        QCOMPARE(session.letters(), QStringLiteral("AC"));
        QCOMPARE(session.remaining(), 2);
        session.clear();
        QVERIFY(session.chosen().isEmpty());
    }

    void resumedWithEveryQuestionAnsweredStartsAtTheFirst() {
        ExamSession session(examOf(3, {{0, "A"}, {1, "B"}, {2, "C"}}, true));
        QCOMPARE(session.index(), 0);
        QCOMPARE(session.remaining(), 0);
        QCOMPARE(session.nextOpen(), -1);
        QCOMPARE(session.revealed(2)->correctAnswers.value_or(QString()), QStringLiteral("C"));
        ExamSession partly(examOf(4, {{0, "A"}, {1, "B"}, {3, "C"}}));
        QCOMPARE(partly.index(), 2);
        QVERIFY(!partly.revealed(0));
    }

    void summaryWording_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("plural, some unanswered")
            << 18 << 2 << 20 << 26 << "18 corecte, 2 greșite din 26 (6 întrebări fără răspuns)";
        QTest::newRow("singular") << 1 << 1 << 2 << 2 << "1 corectă, 1 greșită din 2";
        QTest::newRow("one unanswered")
            << 24 << 1 << 25 << 26 << "24 de corecte, 1 greșită din 26 (1 întrebare fără răspuns)";
        QTest::newRow("nothing answered")
            << 0 << 0 << 0 << 26 << "0 corecte, 0 greșite din 26 (26 de întrebări fără răspuns)";
    }
    void summaryWording() {
        QFETCH(int, correct);
        QFETCH(int, wrong);
        QFETCH(int, answered);
        QFETCH(int, count);
        const ExamView exam(QJsonObject{{"category", "B"},
                                        {"mode", "simulare"},
                                        {"correctCount", correct},
                                        {"wrongCount", wrong},
                                        {"answeredCount", answered},
                                        {"questionCount", count}});
        QTEST(scoreSummary(exam), "text");
    }

    void verdicts() {
        QCOMPARE(verdictOf(true, QStringLiteral("Rezultat")).title, QStringLiteral("ADMIS"));
        QCOMPARE(verdictOf(false, QStringLiteral("Rezultat")).colour, QRgb(0xFFC4141F));
        const Verdict neutral = verdictOf(std::nullopt, QStringLiteral("Rezultat"));
        QCOMPARE(neutral.title, QStringLiteral("Rezultat"));
        QCOMPARE(neutral.icon, QStringLiteral("flag"));
        QCOMPARE(neutral.colour, QRgb(0xFF0A56A3));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestExamScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exam_screens.moc"
