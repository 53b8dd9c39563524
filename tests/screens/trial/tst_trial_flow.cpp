#include "answer_key.h"
#include "api/await_task.h"
#include "api/formatters.h"
#include "card_verdicts.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/confirm_dialog.h"
#include "components/question_card/litere.h"
#include "components/test_layout/tablou_test.h"
#include "demo_service.h"
#include "screens/running_test/revizie_intrebari.h"
#include "screens/trial/trial_exam_screen.h"
#include "screens/trial/trial_result_screen.h"
#include "screens/trial/trial_review_screen.h"
#include "screens/trial/trial_start_screen.h"
#include "server_process.h"
#include "user_input.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {

// The object names of the buttons under the question card, in the row's order.
QStringList actionRow(const ClientWindow& c) {
    for (const char* name : {"send", "next", "seeResult", "reveal"}) {
        auto* button = c.shown<QPushButton>(QString::fromLatin1(name));
        if (!button)
            continue;
        QStringList out;
        QLayout* row = button->parentWidget()->layout();
        for (int i = 0; i < row->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(row->itemAt(i)->widget()))
                out << b->objectName();
        return out;
    }
    return {};
}

QString remainingCell(const TrialExamScreen* page) {
    for (const CelulaTablou& c : page->findChild<TablouTest*>()->cells())
        if (c.label == QStringLiteral("Rămase"))
            return c.value;
    return {};
}

} // namespace

class TestTrialFlow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;
    QHash<int, QString> correct;

private Q_SLOTS:
    void initTestCase() { startDemoService(velmora, correct); }

    void init() { forgetStoredData(); }

    // A visitor's test in category B (at most 4 wrong): the fifth wrong answer ends it at once with
    // questions left; the result invites to an account and "Creează cont" returns in that mode.
    void fifthWrongAnswerEndsTheGuestTest() {
        auto c = openClient(velmora->baseUrl());
        awaitTask(c->state->start());
        QVERIFY(!c->state->account);
        auto* start = new TrialStartScreen(c->navigator());
        c->navigator()->push(start);
        // Categories without known rules are not offered.
        QVERIFY(!c->shown<QAbstractButton>(QStringLiteral("trialCategory_TR")));
        c->click(QStringLiteral("trialCategory_B"));
        QTRY_VERIFY(c->top<TrialExamScreen>());
        TrialExamScreen* trial = c->top<TrialExamScreen>();
        QCOMPARE(trial->session().maxWrong(), std::optional(4));
        const int n = trial->session().count();
        QVERIFY(n > 5);
        for (int wrong = 1; wrong <= 5; ++wrong) {
            QCOMPARE(c->top<TrialExamScreen>(), trial);
            const QString letters = wrongAnswer(correct.value(trial->session().current().id()));
            for (QChar letter : letters)
                c->click(QStringLiteral("varianta") + letter);
            c->click(QStringLiteral("send"));
            QTRY_VERIFY(c->top<TrialExamScreen>() != trial || !trial->session().busy());
        }
        QTRY_VERIFY(c->top<TrialResultScreen>());
        const ExamView& result = c->top<TrialResultScreen>()->result();
        QCOMPARE(result.wrongCount(), 5);
        QCOMPARE(result.answeredCount(), 5);
        QCOMPARE(result.passed(), std::optional(false));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("antetTitle"))->text(), QStringLiteral("RESPINS"));
        QCOMPARE(c->navigator()->depth(), 2);

        // The review grades the answered questions: the correct letters green, the chosen wrong
        // ones red.
        c->click(QStringLiteral("reviewButton"));
        QTRY_VERIFY(c->top<TrialReviewScreen>());
        TrialReviewScreen* review = c->top<TrialReviewScreen>();
        const auto lettersOf = [&](int k) {
            return result.questions().at(k).question().options().keys().join("");
        };
        const ExamQuestion first = result.questions().first();
        QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Greșit"));
        QCOMPARE(shownVerdicts(review),
                 expectedVerdicts(lettersOf(0), correct.value(first.question().id()),
                                  first.data().value(QLatin1String("selected")).toString()));

        // An unanswered question shows only the note, then is judged locally, the letters sorted
        // first.
        for (int k = 0; k < 5; ++k)
            c->click(QStringLiteral("inainte"));
        QCOMPARE(review->review()->index(), 5);
        QVERIFY(!c->shown<QLabel>(QStringLiteral("verdict")));
        const QString right = correct.value(result.questions().at(5).question().id());
        for (qsizetype i = right.size() - 1; i >= 0; --i)
            clickWidget(c->shown<QWidget>(QStringLiteral("varianta") + right.at(i)));
        clickWords(review, QStringLiteral("Răspunde"));
        // No verdict shows before the answer: wait for the panel that brings one.
        QTRY_VERIFY(c->shown<QLabel>(QStringLiteral("verdict")));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Corect!"));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("reply")));
        QCOMPARE(shownVerdicts(review), expectedVerdicts(lettersOf(5), right, right));
        // The card and the grid take the verdict of the answer given now.
        QCOMPARE(reviewMarks(review, 5), QStringLiteral("Corect / corecta"));
        c->click(QStringLiteral("back"));
        QTRY_VERIFY(c->top<TrialResultScreen>());

        QVERIFY(!c->state->wantsRegister());
        c->click(QStringLiteral("createAccount"));
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QVERIFY(c->state->wantsRegister());
    }

    // A guest leaving before answering: the warning says what the result then shows, the
    // unanswered questions counted apart.
    void leavingEarlyWarnsAsTheResultCounts() {
        auto c = openClient(velmora->baseUrl());
        awaitTask(c->state->start());
        const QJsonValue trial = awaitTask(
            c->state->api().post(QStringLiteral("/api/trial/exams"), QJsonObject{{"category", "B"}}));
        auto* page = new TrialExamScreen(trial.toObject(), c->navigator());
        c->navigator()->push(page);
        const int n = page->session().count();
        c->click(QStringLiteral("exitTest"));
        ConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = c->dialog<ConfirmDialog>()));
        QVERIFY(
            !wordsPosition(
                 dialog, QStringLiteral("Testul se încheie; întrebările fără răspuns nu se numără la corecte "
                                        "și apar la rezultat ca fără răspuns."))
                 .isNull());
        clickWords(dialog, QStringLiteral("Ieși"));
        QTRY_VERIFY(c->top<TrialResultScreen>());
        QCOMPARE(c->shown<QLabel>(QStringLiteral("antetTitle"))->text(), QStringLiteral("RESPINS"));
        QVERIFY(c->shown<QLabel>(QStringLiteral("antetSubtitle"))
                    ->text()
                    .endsWith(QStringLiteral("0 corecte, 0 greșite din %1 (%2 fără răspuns)")
                                  .arg(n)
                                  .arg(nr(n, QStringLiteral("întrebare"), QStringLiteral("întrebări")))));
    }

    // Category TR has no pass rule, so its guest test is a short one: "Vezi răspunsul" closes an
    // unanswered question with "Fără răspuns" and the right letters; once nothing is left open the
    // page offers "Vezi rezultatul" instead of finishing by itself.
    void shortTestRevealsAndWaitsForTheResult() {
        auto c = openClient(velmora->baseUrl());
        awaitTask(c->state->start());
        const QJsonValue trial = awaitTask(
            c->state->api().post(QStringLiteral("/api/trial/exams"), QJsonObject{{"category", "TR"}}));
        auto* page = new TrialExamScreen(trial.toObject(), c->navigator());
        c->navigator()->push(page);
        QVERIFY(page->session().isShort());
        const int n = page->session().count();
        QVERIFY(n > 1);
        QCOMPARE(actionRow(*c), (QStringList{"send", "reveal", "later", "clear"}));

        for (int k = 0; k < n; ++k) {
            const QString right = correct.value(page->session().current().id());
            c->click(QStringLiteral("varianta") + wrongAnswer(right).at(0));
            c->click(QStringLiteral("reveal"));
            QTRY_VERIFY(page->session().closed(k) && !page->session().busy());
            QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Fără răspuns"));
            QVERIFY(c->shown<QLabel>(QStringLiteral("raspunsCorect"))->text().contains(virgule(right)));
            QVERIFY(page->session().chosen().isEmpty());
            QCOMPARE(remainingCell(page), QString::number(n - 1 - k));
            QCOMPARE(actionRow(*c), k < n - 1 ? QStringList{"next"} : QStringList{"seeResult"});
            if (k < n - 1)
                c->click(QStringLiteral("next"));
        }
        QCOMPARE(c->top<TrialExamScreen>(), page);
        c->click(QStringLiteral("seeResult"));
        QTRY_VERIFY(c->top<TrialResultScreen>());
        QCOMPARE(c->top<TrialResultScreen>()->result().answeredCount(), 0);
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestTrialFlow>(argc, argv);
}
#include "tst_trial_flow.moc"
