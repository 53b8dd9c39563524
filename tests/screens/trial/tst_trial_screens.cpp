#include "screens/trial/trial_session.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTest>

Q_DECLARE_METATYPE(TrialActions)

namespace {

// A guest test of n questions with ids 11..; rules as given.
QJsonObject trialOf(int n, std::optional<int> maxWrong, std::optional<int> minCorrect = std::nullopt) {
    QJsonArray questions;
    for (int k = 0; k < n; ++k)
        questions.append(QJsonObject{{"id", 11 + k}, {"text", QStringLiteral("Întrebarea %1").arg(k + 1)}});
    QJsonObject trial{{"trialToken", "t"}, {"category", "B"}, {"questions", questions}};
    if (maxWrong)
        trial.insert(QStringLiteral("maxWrong"), *maxWrong);
    if (minCorrect)
        trial.insert(QStringLiteral("minCorrect"), *minCorrect);
    return trial;
}

QJsonObject solution(const QString& correct) {
    return QJsonObject{{"correctAnswers", correct}, {"explanation", "De ce."}};
}

} // namespace

class TestTrialScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void rules() {
        TrialSession full(trialOf(3, 4));
        QVERIFY(!full.isShort());
        QCOMPARE(full.durationMinutes(), 30);
        QVERIFY(!TrialSession(trialOf(3, std::nullopt, 22)).isShort());
        QVERIFY(TrialSession(trialOf(3, std::nullopt)).isShort());
        QJsonObject timed = trialOf(1, 4);
        timed.insert(QStringLiteral("durationMinutes"), 12);
        QCOMPARE(TrialSession(timed).durationMinutes(), 12);
        timed.insert(QStringLiteral("durationMinutes"), QStringLiteral("douăzeci"));
        QCOMPARE(TrialSession(timed).durationMinutes(), 30);
    }

    // maxWrong 4: the fifth wrong answer ends the test with questions left; without a limit wrong
    // answers never end it early, only the last open question does.
    void endsAfterTheLimitOrTheLastQuestion_data() {
        QTest::addColumn<std::optional<int>>("maxWrong");
        QTest::addColumn<int>("endsAfter");
        QTest::newRow("maxWrong 4") << std::optional<int>(4) << 5;
        QTest::newRow("no limit") << std::optional<int>() << 8;
    }
    void endsAfterTheLimitOrTheLastQuestion() {
        QFETCH(std::optional<int>, maxWrong);
        QFETCH(int, endsAfter);
        TrialSession session(trialOf(8, maxWrong, 22));
        int answered = 0;
        bool ended = false;
        while (!ended) {
            ended = session.accept(session.index(), QStringLiteral("A"), false);
            ++answered;
        }
        QCOMPARE(answered, endsAfter);
        QCOMPARE(session.wrongCount(), endsAfter);
        QCOMPARE(session.remaining(), 8 - endsAfter);
    }

    void actionsOfAShortTest() {
        TrialSession session(trialOf(2, std::nullopt));
        TrialActions open;
        open.reveal = open.revealEnabled = open.laterEnabled = true;
        QCOMPARE(session.actions(), open);

        // Revealed without an answer: closed, no verdict, nothing selected.
        session.choose(QStringLiteral("B"));
        session.reveal(0, solution(QStringLiteral("AC")));
        QVERIFY(session.closed(0));
        QVERIFY(session.chosen().isEmpty());
        QVERIFY(!session.revealed(0)->correct);
        QCOMPARE(session.remaining(), 1);
        TrialActions revealed;
        revealed.closed = revealed.next = true;
        QCOMPARE(session.actions(), revealed);

        // The last open question answered, then revealed: "Vezi rezultatul" instead of an end.
        session.goTo(1);
        QVERIFY(session.accept(1, QStringLiteral("B"), true));
        session.reveal(1, solution(QStringLiteral("B")));
        QVERIFY(session.revealed(1)->correct == std::optional(true));
        TrialActions last;
        last.closed = last.result = last.resultEnabled = true;
        QCOMPARE(session.actions(), last);
        session.setBusy(true);
        last.resultEnabled = false;
        QCOMPARE(session.actions(), last);
    }

    void finishListsOnlySentAnswersByDecimalId() {
        TrialSession session(trialOf(3, 4));
        session.goTo(2);
        session.choose(QStringLiteral("C"));
        session.choose(QStringLiteral("A"));
        QCOMPARE(session.letters(), QStringLiteral("AC"));
        session.accept(2, session.letters(), true);
        QCOMPARE(session.answers(), (QJsonObject{{"13", "AC"}}));
        QCOMPARE(session.correctCount(), 1);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestTrialScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_trial_screens.moc"
