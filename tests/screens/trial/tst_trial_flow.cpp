#include "api/await_task.h"
#include "exam_client.h"
#include "platform/secure_store.h"
#include "screens/exam/revizie_intrebari.h"
#include "screens/trial/trial_exam_screen.h"
#include "screens/trial/trial_result_screen.h"
#include "screens/trial/trial_review_screen.h"
#include "screens/trial/trial_start_screen.h"
#include "server_process.h"
#include "state/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestTrialFlow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;
    QHash<int, QString> correct;

private Q_SLOTS:
    void initTestCase() {
        velmora = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")});
        correct = correctAnswers(velmora->dataDir());
        QVERIFY(!correct.isEmpty());
    }

    void init() {
        SecureStore keychain;
        for (const char* key : {"vl_prod_refresh_token", "vl_prod_trusted_device", "vl_prod_pref_categorie"})
            awaitTask(keychain.remove(QString::fromLatin1(key)));
    }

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

        // The review judges an unanswered question locally, the letters sorted first.
        c->click(QStringLiteral("reviewButton"));
        QTRY_VERIFY(c->top<TrialReviewScreen>());
        QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Greșit"));
        for (int k = 0; k < 5; ++k)
            c->click(QStringLiteral("inainte"));
        QCOMPARE(c->top<TrialReviewScreen>()->revizie()->index(), 5);
        const QString right = correct.value(result.questions().at(5).question().id());
        for (qsizetype i = right.size() - 1; i >= 0; --i)
            c->click(QStringLiteral("varianta") + right.at(i));
        c->click(QStringLiteral("reply"));
        QTRY_COMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Corect!"));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("reply")));
        c->click(QStringLiteral("back"));
        QTRY_VERIFY(c->top<TrialResultScreen>());

        QVERIFY(!c->state->wantsRegister);
        c->click(QStringLiteral("createAccount"));
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QVERIFY(c->state->wantsRegister);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Theme::loadFonts();
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    TestTrialFlow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_trial_flow.moc"
