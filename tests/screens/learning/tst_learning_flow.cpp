#include "answer_key.h"
#include "api/await_task.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/content_page.h"
#include "components/question_card/panou_raspuns.h"
#include "components/question_card/varianta.h"
#include "components/test_layout/keys_dialog.h"
#include "components/test_layout/tablou_test.h"
#include "components/video_youtube/video_grila.h"
#include "demo_service.h"
#include "screens/exam/exam_screen.h"
#include "screens/exam/test_launcher.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/home_shell.h"
#include "screens/home_shell/meniu_lateral.h"
#include "screens/learning/learning_screen.h"
#include "screens/training/training_screen.h"
#include "screens/video_sets/grile_video_screen.h"
#include "screens/video_sets/video_grile_screen.h"
#include "screens/video_sets/video_invata_screen.h"
#include "server_process.h"
#include "user_input.h"

#include <QHelpEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The chapter "De clasificat": two questions in category B.
constexpr int kSmallChapter = 14;

CelulaTablou cell(const StepPage* page, const QString& label) {
    for (const CelulaTablou& c : page->findChild<TablouTest*>()->cells())
        if (c.label == label)
            return c;
    return {};
}

QString value(const StepPage* page, const QString& label) {
    return cell(page, label).value;
}

int currentId(const StepPage* page) {
    return page->steps().at(page->index()).question.id();
}

QSet<QString> ticked(const StepPage* page) {
    return page->steps().at(page->index()).selected;
}

// The buttons of the question cards on the video learn page shown now, in the page's order.
QList<QPushButton*> playerButtons(QWidget* page) {
    QList<QPushButton*> shown;
    for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("playerButton")))
        if (button->isVisibleTo(page))
            shown.append(button);
    return shown;
}

// The content page shown now on a page with a loader.
ContentPage* shownContent(QWidget* page) {
    for (ContentPage* content : page->findChildren<ContentPage*>())
        if (content->isVisibleTo(page))
            return content;
    return nullptr;
}

// The window that takes the keys, active as a user's would be.
QWindow* keyboard(ClientWindow& c) {
    c.window->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(c.window.get())); }();
    return c.window->windowHandle();
}

} // namespace

class TestLearningFlow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir content;
    std::unique_ptr<ServerProcess> velmora;
    QHash<int, QString> correct;

    // Ticks the letters and presses "Verifică", then waits for the service's verdict.
    void answerOnPage(ClientWindow& c, StepPage* page, const QString& letters) {
        for (QChar letter : letters)
            c.click(QStringLiteral("varianta") + letter);
        c.click(QStringLiteral("verify"));
        QTRY_VERIFY(!page->busy());
    }

    void next(ClientWindow& c, StepPage* page) {
        c.click(QStringLiteral("next"));
        QTRY_VERIFY(!page->busy());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(copyDemoContentWithVideos(content.path(), 3));
        startDemoService(velmora, correct, {QStringLiteral("--content"), content.path()});
    }

    void init() { forgetStoredData(); }

    // A small chapter learned to its end: a wrong answer brings its question back as a new step
    // while the old step keeps its verdict; the last answer leaves the congratulation in place of
    // the next button. Opened again, the chapter has nothing left and shows only the words.
    void chapterLearnedToTheEnd() {
        auto c = signedInClient(velmora->baseUrl());
        const int version = c->state->dataVersion;
        openLearning(c->navigator()->top(), kSmallChapter, QStringLiteral("De clasificat"));
        QTRY_VERIFY(c->top<LearningScreen>() && !c->top<LearningScreen>()->busy());
        LearningScreen* page = c->top<LearningScreen>();
        QCOMPARE(value(page, QStringLiteral("Neînvățate")), QStringLiteral("2 / 2"));
        const int firstId = currentId(page);
        answerOnPage(*c, page, wrongAnswer(correct.value(firstId)));
        QCOMPARE(page->steps().at(0).shown->correct, std::optional(false));
        QVERIFY(c->shown<QLabel>(QStringLiteral("raspunsCorect")));
        QCOMPARE(value(page, QStringLiteral("Greșite acum")), QStringLiteral("1"));
        // The counts of the service change only with the next question.
        QCOMPARE(value(page, QStringLiteral("Neînvățate")), QStringLiteral("2 / 2"));

        for (int guard = 0; !page->finished(); ++guard) {
            QVERIFY(guard < 12);
            next(*c, page);
            if (page->finished())
                break;
            answerOnPage(*c, page, correct.value(currentId(page)));
            // The panel shows this answer only, nothing left of the wrong one before.
            QCOMPARE(c->shown<QLabel>(QStringLiteral("verdict"))->text(), QStringLiteral("Corect!"));
            QVERIFY(!c->shown<QLabel>(QStringLiteral("raspunsCorect")));
        }
        const int n = page->steps().size();
        QCOMPARE(page->index(), n - 1);
        QCOMPARE(value(page, QStringLiteral("Neînvățate")), QStringLiteral("0 / 2"));
        QCOMPARE(value(page, QStringLiteral("Corecte acum")), QString::number(n - 1));
        QCOMPARE(value(page, QStringLiteral("Greșite acum")), QStringLiteral("1"));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("doneText"))->text(),
                 QStringLiteral("Ai învățat toate întrebările de aici. Bravo!"));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("next")));
        QVERIFY(!c->shown<QAbstractButton>(QStringLiteral("inainte"))->isEnabled());
        int again = 0;
        for (int k = 1; k < n; ++k)
            again += page->steps().at(k).question.id() == firstId ? 1 : 0;
        QCOMPARE(again, 2);
        QCOMPARE(page->steps().at(0).shown->correct, std::optional(false));

        c->click(QStringLiteral("exitSteps"));
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QTRY_COMPARE(c->state->dataVersion, version + 1);

        openLearning(c->navigator()->top(), kSmallChapter, QStringLiteral("De clasificat"));
        QTRY_VERIFY(c->top<LearningScreen>() && !c->top<LearningScreen>()->busy());
        page = c->top<LearningScreen>();
        QVERIFY(page->steps().isEmpty());
        QCOMPARE(c->shown<QLabel>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("Ai învățat toate întrebările de aici. Bravo!"));
        QVERIFY(!c->shown<TablouTest>());
    }

    // Earlier steps are reached through the grid and stay read-only; "Următoarea întrebare" walks
    // forward through them without asking the service, and only at the last step for a new one.
    void backThroughTheGridAndForwardWithoutRequests() {
        auto c = signedInClient(velmora->baseUrl());
        startTest(c->navigator()->top(), QStringLiteral("invatare"));
        QTRY_VERIFY(c->top<LearningScreen>() && !c->top<LearningScreen>()->busy());
        LearningScreen* page = c->top<LearningScreen>();
        for (int k = 0; k < 3; ++k) {
            if (k > 0)
                next(*c, page);
            answerOnPage(*c, page, correct.value(currentId(page)));
        }
        QCOMPARE(page->steps().size(), 3);
        clickWidget(c->shown<QWidget>(QStringLiteral("casuta1")));
        QCOMPARE(page->index(), 0);
        QVERIFY(!c->shown<Varianta>(QStringLiteral("variantaA"))->isEnabled());
        QVERIFY(c->shown<PanouRaspuns>()->verdictColour().isValid());
        next(*c, page);
        QCOMPARE(page->index(), 1);
        next(*c, page);
        QCOMPARE(page->index(), 2);
        QCOMPARE(page->steps().size(), 3);
        next(*c, page);
        QCOMPARE(page->steps().size(), 4);
        QCOMPARE(page->index(), 3);
        QVERIFY(!page->steps().at(3).shown);
    }

    // An answer that does not reach the service leaves the step as it was, letters ticked and
    // "Verifică" ready for another try.
    void failedAnswerStaysRetryable() {
        auto service = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")});
        auto c = signedInClient(service->baseUrl());
        startTest(c->navigator()->top(), QStringLiteral("invatare"));
        QTRY_VERIFY(c->top<LearningScreen>() && !c->top<LearningScreen>()->busy());
        LearningScreen* page = c->top<LearningScreen>();
        c->click(QStringLiteral("variantaA"));
        service.reset();
        c->click(QStringLiteral("verify"));
        QTRY_VERIFY(!c->notice().isEmpty());
        QTRY_VERIFY(!page->busy());
        QVERIFY(!page->steps().at(0).shown);
        QCOMPARE(page->steps().at(0).selected, QSet<QString>{QStringLiteral("A")});
        QVERIFY(c->shown<QPushButton>(QStringLiteral("verify"))->isEnabled());
        QCOMPARE(value(page, QStringLiteral("Greșite acum")), QStringLiteral("0"));
    }

    // Training on a domain: no percentage before the tenth answer, then the service's percentage
    // and the dot of its colour.
    void trainingPercentageAndDot_data() {
        QTest::addColumn<int>("domainId");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QColor>("dot");
        QTest::newRow("green") << 2 << 0 << "100%" << QColor::fromRgb(0xFF2FB36F);
        QTest::newRow("yellow") << 3 << 5 << "50%" << QColor::fromRgb(0xFFF7B500);
        QTest::newRow("red") << 4 << 6 << "40%" << QColor::fromRgb(0xFFE5393F);
    }
    void trainingPercentageAndDot() {
        QFETCH(int, domainId);
        QFETCH(int, wrong);
        auto c = signedInClient(velmora->baseUrl());
        Api& api = c->state->api();
        // Nine answers given elsewhere, the wrong ones first.
        for (int k = 0; k < 9; ++k) {
            const QJsonObject next =
                awaitTask(api.get(QStringLiteral("/api/training/B/next"),
                                  Api::Query{{QStringLiteral("domainId"), QString::number(domainId)}}))
                    .toObject();
            const int id =
                next.value(QLatin1String("question")).toObject().value(QLatin1String("id")).toInt();
            const QString letters = k < wrong ? wrongAnswer(correct.value(id)) : correct.value(id);
            awaitTask(
                api.post(QStringLiteral("/api/training/B/answers"),
                         QJsonObject{{"questionId", id}, {"selected", letters}, {"domainId", domainId}}));
        }
        openTraining(c->navigator()->top(), domainId, QStringLiteral("Domeniul de probă"));
        QTRY_VERIFY(c->top<TrainingScreen>() && !c->top<TrainingScreen>()->busy());
        TrainingScreen* page = c->top<TrainingScreen>();
        QCOMPARE(value(page, QStringLiteral("Răspunse")), QStringLiteral("9"));
        CelulaTablou percent = cell(page, QStringLiteral("Procent"));
        QCOMPARE(percent.value, QStringLiteral("—"));
        QCOMPARE(percent.suffix, std::optional<QString>(QStringLiteral("de la a 10-a")));
        QVERIFY(!percent.dotColour);

        answerOnPage(*c, page, correct.value(currentId(page)));
        QCOMPARE(value(page, QStringLiteral("Răspunse")), QStringLiteral("10"));
        QCOMPARE(value(page, QStringLiteral("Știute")), QString::number(10 - wrong));
        percent = cell(page, QStringLiteral("Procent"));
        QTEST(percent.value, "percent");
        QVERIFY(!percent.suffix);
        QTEST(percent.dotColour.value_or(QColor()), "dot");
        QVERIFY(!page->steps().at(0).shown->learned);
    }

    // Answering from the keyboard: A to D tick and untick, Enter presses "Verifică" and then
    // "Următoarea întrebare", the arrows and Page Up/Down move between the steps; the letter box
    // names its key. While a text field has the focus the keys go to the field.
    void keyboardAnswering() {
        auto c = signedInClient(velmora->baseUrl());
        startTest(c->navigator()->top(), QStringLiteral("invatare"));
        QTRY_VERIFY(c->top<LearningScreen>() && !c->top<LearningScreen>()->busy());
        LearningScreen* page = c->top<LearningScreen>();
        QWindow* keys = keyboard(*c);

        auto* variant = c->shown<Varianta>(QStringLiteral("variantaA"));
        QHelpEvent hover(QEvent::ToolTip, QPoint(24, variant->height() / 2),
                         variant->mapToGlobal(QPoint(24, variant->height() / 2)));
        QApplication::sendEvent(variant, &hover);
        QCOMPARE(QToolTip::text(), QStringLiteral("Tasta A"));

        QTest::keyClick(keys, Qt::Key_A);
        QCOMPARE(ticked(page), QSet<QString>{QStringLiteral("A")});
        QVERIFY(variant->isChecked());
        QTest::keyClick(keys, Qt::Key_B);
        QTest::keyClick(keys, Qt::Key_A);
        QCOMPARE(ticked(page), QSet<QString>{QStringLiteral("B")});
        QTest::keyClick(keys, Qt::Key_B);
        // Nothing ticked: Enter has nothing to check.
        QTest::keyClick(keys, Qt::Key_Return);
        QVERIFY(!page->busy());
        const QString right = correct.value(currentId(page));
        for (QChar letter : right)
            QTest::keyClick(keys, Qt::Key(Qt::Key_A + (letter.unicode() - u'A')));
        QTest::keyClick(keys, Qt::Key_Return);
        QTRY_VERIFY(page->steps().at(0).shown);
        QCOMPARE(page->steps().at(0).shown->correct, std::optional(true));
        // An answered step takes no more letters.
        const QSet<QString> sent = ticked(page);
        QTest::keyClick(keys, Qt::Key_C);
        QCOMPARE(ticked(page), sent);
        QTRY_VERIFY(!page->busy());
        QTest::keyClick(keys, Qt::Key_Enter);
        QTRY_COMPARE(page->steps().size(), 2);
        QTRY_VERIFY(!page->busy());
        QCOMPARE(page->index(), 1);

        QTest::keyClick(keys, Qt::Key_Left);
        QCOMPARE(page->index(), 0);
        QTest::keyClick(keys, Qt::Key_PageDown);
        QCOMPARE(page->index(), 1);
        QTest::keyClick(keys, Qt::Key_PageUp);
        QCOMPARE(page->index(), 0);
        QTest::keyClick(keys, Qt::Key_Right);
        QCOMPARE(page->index(), 1);

        // "Taste" lists the keys; while the list is open the keys are its own.
        clickWords(page, QStringLiteral("Taste"));
        QTRY_VERIFY(c->dialog<KeysDialog>());
        KeysDialog* help = c->dialog<KeysDialog>();
        QVERIFY(!wordsPosition(help, QStringLiteral("A, B, C, D")).isNull());
        QTest::keyClick(help->windowHandle(), Qt::Key_A);
        QVERIFY(ticked(page).isEmpty());
        clickWords(help, QStringLiteral("Închide"));
        QTRY_VERIFY(!c->dialog<KeysDialog>());
        keys = keyboard(*c);

        auto* field = new QLineEdit(page);
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(keys, Qt::Key_B);
        QTest::keyClick(keys, Qt::Key_Left);
        QTest::keyClick(keys, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("b"));
        QVERIFY(ticked(page).isEmpty());
        QCOMPARE(page->index(), 1);
        QCOMPARE(page->steps().size(), 2);
        delete field;
        QTest::keyClick(keys, Qt::Key_B);
        QCOMPARE(ticked(page), QSet<QString>{QStringLiteral("B")});
    }

    // The same keys on an exam: a letter and Enter send the answer, Right moves on.
    void keyboardOnAnExam() {
        auto c = signedInClient(velmora->baseUrl());
        startTest(c->navigator()->top(), QStringLiteral("exercitiu"));
        QTRY_VERIFY(c->top<ExamScreen>());
        ExamScreen* exam = c->top<ExamScreen>();
        QWindow* keys = keyboard(*c);
        QTest::keyClick(keys, Qt::Key_A);
        QCOMPARE(exam->session().chosen(), QSet<QString>{QStringLiteral("A")});
        QTest::keyClick(keys, Qt::Key_Return);
        QTRY_VERIFY(exam->session().sent(0));
        QTRY_VERIFY(!exam->session().busy());
        QCOMPARE(exam->session().sentLetters(0), std::optional<QString>(QStringLiteral("A")));
        QTest::keyClick(keys, Qt::Key_Right);
        QCOMPARE(exam->session().index(), 1);
    }

    // The video sets from the side menu: a chapter's set solved to its end, each answer bringing
    // its video; the last one ends with the closing words instead of the next button.
    void videoSetSolvedToItsEnd() {
        auto c = signedInClient(velmora->baseUrl());
        const int version = c->state->dataVersion;
        c->click(c->app->findChild<HomeShell*>()->menu()->entry(QStringLiteral("Grile cu video")));
        QTRY_VERIFY(c->top<GrileVideoScreen>());
        QTRY_VERIFY(c->shown<QPushButton>(QStringLiteral("videoSolve")));
        c->click(QStringLiteral("videoSolve"));
        QTRY_VERIFY(c->top<VideoGrileScreen>() && !c->top<VideoGrileScreen>()->busy());
        VideoGrileScreen* page = c->top<VideoGrileScreen>();
        const int n = page->steps().size();
        QVERIFY(n >= 2);
        QCOMPARE(value(page, QStringLiteral("Grile")), QString::number(n));
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                next(*c, page);
            QCOMPARE(page->index(), k);
            const QString right = correct.value(currentId(page));
            answerOnPage(*c, page, k == 0 ? wrongAnswer(right) : right);
            QVERIFY(page->steps().at(k).shown);
            // The video sits in the panel, behind its tab when there is also an explanation.
            QVERIFY(c->shown<PanouRaspuns>()->findChild<VideoGrila*>());
        }
        QCOMPARE(value(page, QStringLiteral("Corecte")), QString::number(n - 1));
        QCOMPARE(value(page, QStringLiteral("Greșite")), QStringLiteral("1"));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("doneText"))->text(),
                 QStringLiteral("Ai terminat grilele cu video ale capitolului."));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("next")));
        QVERIFY(!c->shown<QAbstractButton>(QStringLiteral("inainte"))->isEnabled());

        c->click(QStringLiteral("exitSteps"));
        QTRY_VERIFY(c->top<GrileVideoScreen>());
        QTRY_COMPARE(c->state->dataVersion, version + 1);
    }

    // "Învață cu video": a question chosen, the page reloaded with F5 and another question chosen;
    // each time the chosen one is in the player and its button says so.
    void videoLearnChoosesAfterAReload() {
        auto c = signedInClient(velmora->baseUrl());
        c->click(c->app->findChild<HomeShell*>()->menu()->entry(QStringLiteral("Grile cu video")));
        QTRY_VERIFY(c->shown<QPushButton>(QStringLiteral("videoLearn")));
        c->click(QStringLiteral("videoLearn"));
        QTRY_VERIFY(c->top<VideoInvataScreen>());
        VideoInvataScreen* page = c->top<VideoInvataScreen>();
        QTRY_VERIFY(playerButtons(page).size() >= 2);
        const int n = playerButtons(page).size();
        const auto chooseAndCheck = [&](int k) {
            c->click(playerButtons(page).at(k));
            QCOMPARE(page->current(), k);
            for (int i = 0; i < n; ++i)
                QCOMPARE(playerButtons(page).at(i)->text(),
                         i == k ? QStringLiteral("În player") : QStringLiteral("Vezi video-ul"));
            QCOMPARE(c->shown<QLabel>(QStringLiteral("listLine"))->text(),
                     QStringLiteral("Lista capitolului: %1 video-uri, unul după altul, de la grila %2.")
                         .arg(n)
                         .arg(k + 1));
            int tiles = 0;
            for (VideoGrila* tile : page->findChildren<VideoGrila*>())
                tiles += tile->isVisibleTo(page) ? 1 : 0;
            QCOMPARE(tiles, 1);
        };
        chooseAndCheck(1);

        const QPointer<ContentPage> before = shownContent(page);
        QVERIFY(before);
        QTest::keyClick(keyboard(*c), Qt::Key_F5);
        QTRY_VERIFY(!before);
        QTRY_COMPARE(playerButtons(page).size(), n);
        // The page keeps the question that was chosen.
        QCOMPARE(playerButtons(page).at(1)->text(), QStringLiteral("În player"));
        chooseAndCheck(0);
        chooseAndCheck(n - 1);
    }

    // A narrow window: the chapter's two buttons stay inside the window, one under the other, and
    // the learn page's margins follow the width (12 when narrow, 20 otherwise) as it changes.
    void videoPagesFitTheWindowWidth() {
        auto c = signedInClient(velmora->baseUrl(), {480, 800});
        c->click(c->app->findChild<HomeShell*>()->menu()->entry(QStringLiteral("Grile cu video")));
        QTRY_VERIFY(c->shown<QPushButton>(QStringLiteral("videoLearn")));
        ContentPage* list = shownContent(c->top<GrileVideoScreen>());
        QVERIFY(list);
        const int visibleRight = list->viewport()->width();
        for (const char* name : {"videoLearn", "videoSolve"}) {
            auto* button = c->shown<QPushButton>(QString::fromLatin1(name));
            const QRect inView(button->mapTo(list->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(inView.right() < visibleRight, name);
        }
        QVERIFY(c->shown<QPushButton>(QStringLiteral("videoSolve"))->y() >
                c->shown<QPushButton>(QStringLiteral("videoLearn"))->y());

        c->click(QStringLiteral("videoLearn"));
        QTRY_VERIFY(c->top<VideoInvataScreen>());
        VideoInvataScreen* page = c->top<VideoInvataScreen>();
        QTRY_VERIFY(shownContent(page) && !playerButtons(page).isEmpty());
        const auto margin = [&] { return shownContent(page)->column()->contentsMargins().top(); };
        QCOMPARE(margin(), 12);
        c->window->resize(1280, 800);
        QTRY_COMPARE(margin(), 20);
        c->window->resize(700, 800);
        QTRY_COMPARE(margin(), 12);
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestLearningFlow>(argc, argv);
}
#include "tst_learning_flow.moc"
