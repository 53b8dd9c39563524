#include "answer_key.h"
#include "api/await_task.h"
#include "api/exam_view.h"
#include "api/formatters.h"
#include "card_verdicts.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/confirm_dialog.h"
#include "components/question_card/panou_raspuns.h"
#include "components/test_layout/asezare_test.h"
#include "components/test_layout/tablou_test.h"
#include "demo_service.h"
#include "manual_clock.h"
#include "screens/exam/exam_screen.h"
#include "screens/exam/intrebarile_testului.h"
#include "screens/exam/result_screen.h"
#include "screens/exam/test_launcher.h"
#include "screens/running_test/revizie_intrebari.h"
#include "server_process.h"
#include "user_input.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QString cell(const ExamScreen* exam, const QString& label) {
    for (const CelulaTablou& c : exam->findChild<TablouTest*>()->cells())
        if (c.label == label)
            return c.value;
    return {};
}

ExamView createExam(AppState& state, const QString& mode) {
    return ExamView(awaitTask(state.api().post(QStringLiteral("/api/exams"),
                                               QJsonObject{{"category", "B"}, {"mode", mode}}))
                        .toObject());
}

const QString kLeaveWarning = QStringLiteral("Testul se încheie; întrebările fără răspuns nu se numără la "
                                             "corecte și apar la rezultat ca fără răspuns.");

// The letters of a question's variants, in the card's order.
QString optionLetters(const QuestionView& question) {
    return question.options().keys().join(QString());
}

} // namespace

class TestExamFlow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;
    QHash<int, QString> correct;

    // Chooses the letters on the exam page and sends them.
    void answerOnPage(ClientWindow& c, const QString& letters) {
        for (QChar letter : letters)
            c.click(QStringLiteral("varianta") + letter);
        c.click(QStringLiteral("send"));
    }

private Q_SLOTS:
    void initTestCase() { startDemoService(velmora, correct); }

    void init() { forgetStoredData(); }

    // A whole simulation answered on the page: every answer right passes; five wrong answers
    // fail it at once, the service ending the exam with the fifth.
    void simulationToVerdict_data() {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("title");
        QTest::newRow("all right") << 0 << "ADMIS";
        QTest::newRow("five wrong") << 5 << "RESPINS";
    }
    void simulationToVerdict() {
        QFETCH(int, wrong);
        auto c = signedInClient(velmora->baseUrl());
        const int version = c->state->dataVersion;
        startTest(c->navigator()->top(), QStringLiteral("simulare"));
        QTRY_VERIFY(c->top<ExamScreen>());
        ExamScreen* exam = c->top<ExamScreen>();
        const int n = exam->session().count();
        QVERIFY(n > wrong);
        QCOMPARE(cell(exam, QStringLiteral("Rămase")), QString::number(n));
        QList<int> ids;
        QHash<int, QString> letters;
        for (int k = 0; k < n; ++k) {
            ids << exam->session().question(k).id();
            letters.insert(ids.last(), optionLetters(exam->session().question(k)));
        }
        QHash<int, QString> chosen;
        int sent = 0;
        while (c->top<ExamScreen>() == exam) {
            const int id = exam->session().current().id();
            QVERIFY(correct.contains(id));
            chosen.insert(id, sent < wrong ? wrongAnswer(correct.value(id)) : correct.value(id));
            answerOnPage(*c, chosen.value(id));
            ++sent;
            QTRY_VERIFY(c->top<ExamScreen>() != exam || !exam->session().busy());
            QVERIFY(sent <= n);
        }
        QCOMPARE(sent, wrong ? wrong : n);
        QTRY_VERIFY(c->shown<QLabel>(QStringLiteral("antetTitle")));
        QTEST(c->shown<QLabel>(QStringLiteral("antetTitle"))->text(), "title");
        QCOMPARE(c->navigator()->depth(), 2);

        // The review opens from the result with every question, the answered ones graded: every
        // correct letter green, the chosen wrong ones red.
        c->click(QStringLiteral("reviewButton"));
        QTRY_VERIFY(c->top<IntrebarileTestului>());
        IntrebarileTestului* page = c->top<IntrebarileTestului>();
        RevizieIntrebari* review = page->review();
        QCOMPARE(review->index(), 0);
        const auto verdicts = [&](int k, const QString& picked) {
            return expectedVerdicts(letters.value(ids.at(k)), correct.value(ids.at(k)), picked);
        };
        QCOMPARE(shownVerdicts(page), verdicts(0, chosen.value(ids.at(0))));
        if (wrong) {
            // A question left unanswered shows only the note until the user acts.
            for (int k = 0; k < wrong; ++k)
                c->click(QStringLiteral("inainte"));
            QCOMPARE(review->index(), wrong);
            QVERIFY(!c->shown<QLabel>(QStringLiteral("verdict")));
            QVERIFY(!c->shown<PanouRaspuns>()->verdictColour().isValid());
            QCOMPARE(shownVerdicts(page),
                     expectedVerdicts(letters.value(ids.at(wrong)), QString(), QString()));
            // A wrong guess, then its solution from the service, without a verdict.
            const QString guess = wrongAnswer(correct.value(ids.at(wrong))).left(1);
            clickWidget(c->shown<QWidget>(QStringLiteral("varianta") + guess));
            clickWords(page, QStringLiteral("Vezi rezultatul"));
            QTRY_VERIFY(c->shown<QLabel>(QStringLiteral("raspunsCorect")));
            QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Fără răspuns"));
            QCOMPARE(shownVerdicts(page), verdicts(wrong, guess));
            // A solution viewed is no answer: the card and the grid still say so.
            QCOMPARE(reviewMarks(page, wrong), QStringLiteral("Fără răspuns / neraspunsa"));
            // The next one answered here, wrongly: the card and the grid take the service's verdict.
            c->click(QStringLiteral("inainte"));
            const QString late = wrongAnswer(correct.value(ids.at(wrong + 1)));
            for (QChar letter : late)
                clickWidget(c->shown<QWidget>(QStringLiteral("varianta") + letter));
            clickWords(page, QStringLiteral("Răspunde"));
            QTRY_VERIFY(c->shown<QLabel>(QStringLiteral("verdict")));
            QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Greșit"));
            QCOMPARE(reviewMarks(page, wrong + 1), QStringLiteral("Greșit / gresita"));
        }
        c->click(QStringLiteral("back"));
        c->click(QStringLiteral("back"));
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QTRY_COMPARE(c->state->dataVersion, version + 1);
    }

    // The local countdown closes the exam on its own, with a notice, when it drops below zero.
    void timeUpClosesTheExam() {
        auto c = signedInClient(velmora->baseUrl());
        ExamView created = createExam(*c->state, QStringLiteral("simulare"));
        QVERIFY(created.duration());
        const int examId = created.id();
        auto clock = std::make_shared<ManualClock>();
        auto* exam = new ExamScreen(std::move(created), c->navigator(), clock);
        exam->setTickInterval(std::chrono::milliseconds(10));
        c->navigator()->push(exam);
        QVERIFY(exam->remaining());
        QVERIFY(exam->remaining() >= std::chrono::minutes(29));
        clock->advance(*exam->remaining());
        QTRY_COMPARE(cell(exam, QStringLiteral("Timp rămas")), QStringLiteral("00:00"));
        QVERIFY(c->top<ExamScreen>() == exam);
        clock->advance(std::chrono::milliseconds(1));
        QTRY_VERIFY(c->top<ResultScreen>());
        QCOMPARE(c->notice(), QStringLiteral("Timpul a expirat."));
        const ExamView closed(
            awaitTask(c->state->api().get(QStringLiteral("/api/exams/%1").arg(examId))).toObject());
        QCOMPARE(closed.passed(), std::optional(false));
    }

    // An exam opened again after its deadline (the computer's clock ahead of the service's) is over:
    // no countdown starts, the exam is closed as on time-up and the result shows.
    void openedPastItsDeadlineShowsTheResult() {
        auto c = signedInClient(velmora->baseUrl());
        ExamView created = createExam(*c->state, QStringLiteral("simulare"));
        QVERIFY(created.duration());
        const int examId = created.id();
        auto clock = std::make_shared<ManualClock>();
        clock->advance(std::chrono::milliseconds(*created.duration()) + std::chrono::minutes(1));
        c->navigator()->push(new ExamScreen(std::move(created), c->navigator(), clock));
        QTRY_VERIFY(c->top<ResultScreen>());
        QCOMPARE(c->notice(), QStringLiteral("Timpul a expirat."));
        const ExamView closed(
            awaitTask(c->state->api().get(QStringLiteral("/api/exams/%1").arg(examId))).toObject());
        QCOMPARE(closed.passed(), std::optional(false));
    }

    // An exercise whose every question was answered elsewhere opens on the first question with
    // nothing left and the verdicts shown; "Ieși din test" still closes it (the service has already
    // closed it with the last answer, and the refused finish is ignored).
    void resumedWithEveryQuestionAnswered() {
        auto c = signedInClient(velmora->baseUrl());
        ExamView created = createExam(*c->state, QStringLiteral("exercitiu"));
        QVERIFY(created.revealsAnswers());
        for (const ExamQuestion& q : created.questions()) {
            const int id = q.question().id();
            const QJsonValue answer = awaitTask(c->state->api().post(
                QStringLiteral("/api/exams/%1/answers").arg(created.id()),
                QJsonObject{{"questionId", id},
                            {"selected", id % 2 ? correct.value(id) : wrongAnswer(correct.value(id))}}));
            QVERIFY(answer.toObject().contains(QLatin1String("correctCount")));
        }
        const ExamView resumed(
            awaitTask(c->state->api().get(QStringLiteral("/api/exams/%1").arg(created.id()))).toObject());
        auto* exam = new ExamScreen(resumed, c->navigator());
        c->navigator()->push(exam);
        QCOMPARE(exam->session().index(), 0);
        QCOMPARE(cell(exam, QStringLiteral("Rămase")), QStringLiteral("0"));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("send")));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("next")));
        QVERIFY(c->shown<PanouRaspuns>()->verdictColour().isValid());
        c->click(QStringLiteral("exitTest"));
        ConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = c->window->findChild<ConfirmDialog*>()) && dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirm")), Qt::LeftButton);
        QTRY_VERIFY(c->top<ResultScreen>());
    }

    // Leaving a test with nothing answered: the warning says what the result then shows, the
    // unanswered questions counted apart, in a mode with a pass rule and in one without.
    void leavingEarlyWarnsAsTheResultCounts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::newRow("simulation") << "simulare"
                                    << "RESPINS";
        QTest::newRow("daily test") << "zilnic"
                                    << "Rezultat";
    }
    void leavingEarlyWarnsAsTheResultCounts() {
        QFETCH(QString, mode);
        auto c = signedInClient(velmora->baseUrl());
        startTest(c->navigator()->top(), mode);
        QTRY_VERIFY(c->top<ExamScreen>());
        const int n = c->top<ExamScreen>()->session().count();
        c->click(QStringLiteral("exitTest"));
        ConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = c->dialog<ConfirmDialog>()));
        QVERIFY(!wordsPosition(dialog, QStringLiteral("Ieși din test?")).isNull());
        QVERIFY(!wordsPosition(dialog, kLeaveWarning).isNull());
        clickWords(dialog, QStringLiteral("Ieși"));
        QTRY_VERIFY(c->shown<QLabel>(QStringLiteral("antetSubtitle")));
        QTEST(c->shown<QLabel>(QStringLiteral("antetTitle"))->text(), "title");
        QVERIFY(c->shown<QLabel>(QStringLiteral("antetSubtitle"))
                    ->text()
                    .endsWith(QStringLiteral("0 corecte, 0 greșite din %1 (%2 fără răspuns)")
                                  .arg(n)
                                  .arg(nr(n, QStringLiteral("întrebare"), QStringLiteral("întrebări")))));
    }

    // The service refuses a chapter test without a chapter: the error shows, nothing opens and the
    // data version stays.
    void failedStartOpensNothing() {
        auto c = signedInClient(velmora->baseUrl());
        const int version = c->state->dataVersion;
        awaitTask(startTest(c->navigator()->top(), QStringLiteral("capitol")));
        QCOMPARE(c->navigator()->depth(), 1);
        QVERIFY(!c->notice().isEmpty());
        QCOMPARE(c->state->dataVersion, version);
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestExamFlow>(argc, argv);
}
#include "tst_exam_flow.moc"
