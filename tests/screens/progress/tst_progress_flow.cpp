#include "answer_key.h"
#include "api/await_task.h"
#include "api/chapter.h"
#include "api/formatters.h"
#include "api/goals.h"
#include "api/json_readers.h"
#include "api/progress.h"
#include "api/progress_requests.h"
#include "api/token_store.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/design/buton_mare.h"
#include "components/design/switch.h"
#include "components/top_actions/top_bar.h"
#include "demo_service.h"
#include "screens/exam/exam_screen.h"
#include "screens/home/card_pas.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/home_shell.h"
#include "screens/home_shell/meniu_lateral.h"
#include "screens/progress/exam_date_dialog.h"
#include "screens/progress/history_chart.h"
#include "server_process.h"
#include "user_input.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <cmath>

namespace {

constexpr int kSlowMs = 20000;

// The visible widgets of that type and name under root, top to bottom.
template <class T> QList<T*> visible(QWidget* root, const QString& name) {
    QList<T*> found;
    for (T* widget : root->findChildren<T*>(name))
        if (widget->isVisible())
            found << widget;
    std::sort(found.begin(), found.end(),
              [root](T* a, T* b) { return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y(); });
    return found;
}

template <class T> T* one(QWidget* root, const QString& name) {
    const QList<T*> found = visible<T>(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList texts(QWidget* root, const QString& name) {
    QStringList out;
    for (QLabel* label : visible<QLabel>(root, name))
        out << label->text();
    return out;
}

// Scrolls the page until the widget is in view, as a user would before clicking it.
void reveal(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget, 0, 40);
            QCoreApplication::processEvents();
            return;
        }
}

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast between the colour most pixels of the picture have and the one farthest from it:
// a text's contrast against its background.
double textContrast(const QImage& picture) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    const QColor background(
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
            return a.second < b.second;
        })->first);
    double farthest = 1;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        const double a = luminance(background);
        const double b = luminance(QColor(*it));
        farthest = std::max(farthest, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return farthest;
}

bool hasGreen(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 30)
                return true;
        }
    return false;
}

Goals serviceGoals(AppState& state) {
    return Goals(awaitTask(state.api().get(ProgressRequests::goals(QStringLiteral("B")))).toObject());
}

Progress serviceProgress(AppState& state) {
    return Progress(awaitTask(state.api().get(ProgressRequests::progress(QStringLiteral("B")))).toObject());
}

} // namespace

class TestProgressFlow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;
    QHash<int, QString> correct;
    int accounts = 0;

    // A new account with no answers, signed in, the home shell shown in category B.
    std::unique_ptr<ClientWindow> freshClient() {
        const QString address = QStringLiteral("progres-%1@velmora.test").arg(++accounts);
        const QString token =
            velmora->runCommand({QStringLiteral("create-passwordless-user"), address, QStringLiteral("Ana")})
                .trimmed();
        awaitTask(TokenStore().writeRefresh(token));
        auto c = openClient(velmora->baseUrl(), {1280, 900});
        awaitTask(c->state->start());
        c->state->selectCategory(QStringLiteral("B"));
        if (!QTest::qWaitFor([&] { return c->branch() == RootBranch::Shell; }, kSlowMs))
            qFatal("the home shell did not open");
        return c;
    }

    static HomeShell* shell(const ClientWindow& c) { return c.app->findChild<HomeShell*>(); }

    // Chooses the side menu's entry and waits until the new page has loaded its content.
    static QWidget* openFromMenu(const ClientWindow& c, const QString& entry, const QString& content) {
        const QString before = shell(c)->areaPageKey();
        ElementMeniu* item = nullptr;
        for (ElementMeniu* e : shell(c)->menu()->findChildren<ElementMeniu*>())
            if (e->text() == entry)
                item = e;
        if (!item)
            return nullptr;
        reveal(item);
        clickWidget(item);
        if (!QTest::qWaitFor([&] { return shell(c)->areaPageKey() != before; }, kSlowMs))
            return nullptr;
        return waitForContent(c, content);
    }

    static QWidget* waitForContent(const ClientWindow& c, const QString& content) {
        QWidget* page = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                page = shell(c)->areaPage() ? one<QWidget>(shell(c)->areaPage(), content) : nullptr;
                return page != nullptr;
            },
            kSlowMs);
        return loaded ? page : nullptr;
    }

    // Answers a whole chapter test through the service, every answer right or every one wrong.
    void answerChapterTest(AppState& state, int chapterId, bool right) {
        const QJsonObject exam =
            awaitTask(state.api().post(
                          QStringLiteral("/api/exams"),
                          QJsonObject{{"category", "B"}, {"mode", "capitol"}, {"chapterId", chapterId}}))
                .toObject();
        const int id = readInt(exam.value(QLatin1String("id")));
        for (const QJsonObject& q : readList(exam.value(QLatin1String("questions")))) {
            const int question =
                readInt(q.value(QLatin1String("question")).toObject().value(QLatin1String("id")));
            QVERIFY(correct.contains(question));
            const QString letters = right ? correct.value(question) : wrongAnswer(correct.value(question));
            awaitTask(state.api().post(QStringLiteral("/api/exams/%1/answers").arg(id),
                                       QJsonObject{{"questionId", question}, {"selected", letters}}));
        }
    }

private Q_SLOTS:
    void initTestCase() { startDemoService(velmora, correct); }

    void init() { forgetStoredData(); }

    // A new account sees the texts of a start on every page.
    void newAccountEmptyStates() {
        auto c = freshClient();
        QWidget* home = waitForContent(*c, QStringLiteral("dashboardContent"));
        QVERIFY(home);
        QCOMPARE(texts(home, QStringLiteral("greeting")), QStringList{QStringLiteral("Bună, Ana!")});
        QCOMPARE(texts(home, QStringLiteral("celulaPct")), QStringList(3, QStringLiteral("—")));
        QCOMPARE(texts(home, QStringLiteral("treaptaText")),
                 (QStringList{QStringLiteral("Încă nu ai început."),
                              QStringLiteral("Încă nu ai făcut nicio grilă.")}));
        QVERIFY(texts(home, QStringLiteral("todayHeading"))
                    .value(0)
                    .startsWith(QStringLiteral("Ținta de azi: ")));
        const QStringList steps = texts(home, QStringLiteral("titluText"));
        QVERIFY2(steps.value(1).contains(QStringLiteral("după 26 de întrebări, procentul e pe ultimele 26.")),
                 qPrintable(steps.value(1)));
        QVERIFY2(steps.value(3).contains(QStringLiteral("De la 3 grile făcute")), qPrintable(steps.value(3)));
        const QStringList domains = texts(home, QStringLiteral("domainName"));
        QVERIFY(!domains.isEmpty());

        // Step 1 of the programme leads to the domain page, every domain not started yet.
        QWidget* step1 = one<QWidget>(home, QStringLiteral("celulaTreapta1"));
        reveal(step1);
        clickWidget(step1);
        QWidget* domainPage = waitForContent(*c, QStringLiteral("domeniiContent"));
        QVERIFY(domainPage);
        QVERIFY(shell(*c)->areaPageKey().startsWith(QStringLiteral("domenii-B-")));
        QCOMPARE(texts(domainPage, QStringLiteral("domainName")), domains);
        QCOMPARE(texts(domainPage, QStringLiteral("domainStat")),
                 QStringList(domains.size(), QStringLiteral("Încă nu ai început.")));
        QVERIFY(
            texts(domainPage, QStringLiteral("domainsNote"))
                .value(0)
                .startsWith(QStringLiteral("De la a 10-a întrebare vezi câte ai știut din câte și procentul; "
                                           "după 26 de întrebări, procentul e pe ultimele 26.")));

        // Nothing to repair or repeat yet: new material is the step to take.
        QWidget* tests = openFromMenu(*c, QStringLiteral("Teste"), QStringLiteral("testsContent"));
        QVERIFY(tests);
        QList<CardPas::Look> looks;
        for (int n = 1; n <= 4; ++n)
            looks << one<CardPas>(tests, QStringLiteral("cardPas%1").arg(n))->look();
        QCOMPARE(looks, (QList<CardPas::Look>{CardPas::Look::Quiet, CardPas::Look::Current,
                                              CardPas::Look::Quiet, CardPas::Look::Recommended}));
        const QStringList messages = texts(tests, QStringLiteral("pasMessage"));
        QCOMPARE(messages.value(0), QStringLiteral("Acum nu ai greșeli de reparat."));
        QCOMPARE(messages.value(2), QStringLiteral("Acum nu ai nimic de repetat."));

        QWidget* summary = openFromMenu(*c, QStringLiteral("Rezumat"), QStringLiteral("progressContent"));
        QVERIFY(summary);
        QCOMPARE(texts(summary, QStringLiteral("noChapters")),
                 QStringList{QStringLiteral("Încă nu ai răspuns la nicio întrebare.")});
        QCOMPARE(texts(summary, QStringLiteral("conditieDetail")).mid(0, 2),
                 (QStringList{QStringLiteral("acum 0%"), QStringLiteral("toate capitolele")}));
        QList<bool> met;
        for (QWidget* row : visible<QWidget>(summary, QStringLiteral("conditie"))) {
            met << row->property("met").toBool();
            // A condition not met yet is an empty circle: a ring, hollow inside, nothing crossed.
            QImage mark;
            for (QLabel* label : row->findChildren<QLabel*>())
                if (!label->pixmap().isNull() && mark.isNull())
                    mark = label->pixmap().toImage().scaled(24, 24);
            QVERIFY(!mark.isNull());
            QVERIFY(qAlpha(mark.pixel(12, 3)) > 100);
            for (const QPoint inside : {QPoint(12, 12), QPoint(12, 7), QPoint(8, 8), QPoint(16, 16)})
                QCOMPARE(qAlpha(mark.pixel(inside)), 0);
        }
        QCOMPARE(met, (QList<bool>{false, false, false}));

        QWidget* simulations =
            openFromMenu(*c, QStringLiteral("Simulări"), QStringLiteral("progressContent"));
        QVERIFY(simulations);
        QCOMPARE(texts(simulations, QStringLiteral("noSimulations")),
                 QStringList{QStringLiteral("Nicio simulare încă.")});

        QWidget* evolution = openFromMenu(*c, QStringLiteral("Evoluție"), QStringLiteral("progressContent"));
        QVERIFY(evolution);
        QCOMPARE(texts(evolution, QStringLiteral("noHistory")),
                 QStringList{QStringLiteral("Încă nu ai răspuns la nicio întrebare.")});
        QCOMPARE(texts(evolution, QStringLiteral("examDate")),
                 QStringList{QStringLiteral("Nicio dată aleasă")});
        QVERIFY(!one<QWidget>(evolution, QStringLiteral("clearExamDate")));
    }

    // Answers in several chapters: the pages list the chapters in the service's order, weakest
    // first, with the service's percentages, and today's bar holds every answer.
    void answersInSeveralChapters() {
        auto c = freshClient();
        QList<Chapter> catalogue;
        for (const QJsonObject& entry :
             readList(awaitTask(c->state->api().get(ProgressRequests::chapters(QStringLiteral("B"))))))
            catalogue << Chapter(entry);
        QVERIFY(catalogue.size() >= 3);
        // The first chapter of the catalogue learned (right twice), the third one all wrong.
        answerChapterTest(*c->state, catalogue.at(0).id(), true);
        answerChapterTest(*c->state, catalogue.at(0).id(), true);
        answerChapterTest(*c->state, catalogue.at(2).id(), false);
        const Progress progress = serviceProgress(*c->state);
        const QList<ChapterProgress> chapters = progress.chapters();
        QVERIFY(chapters.size() >= 3);
        QVERIFY(chapters.first().chapterId() != catalogue.first().id());
        QCOMPARE(chapters.last().chapterId(), catalogue.first().id());
        QStringList names;
        QStringList learned;
        for (const ChapterProgress& chapter : chapters) {
            names << chapter.name();
            learned << QStringLiteral("învățat %1%").arg(qRound(chapter.learnedPct().value_or(0)));
        }

        QWidget* summary = openFromMenu(*c, QStringLiteral("Rezumat"), QStringLiteral("progressContent"));
        QVERIFY(summary);
        QCOMPARE(texts(summary, QStringLiteral("chapterName")), names);
        QCOMPARE(texts(summary, QStringLiteral("chapterLearned")), learned);
        QVERIFY(learned.last() != QStringLiteral("învățat 0%"));

        // The detailed page keeps the service's order and each chapter's place in the catalogue.
        QPushButton* detail = one<QPushButton>(summary, QStringLiteral("chaptersInDetail"));
        reveal(detail);
        clickWidget(detail);
        QWidget* detailed = waitForContent(*c, QStringLiteral("capitoleContent"));
        QVERIFY(detailed);
        QCOMPARE(shell(*c)->areaPageKey().left(17), QStringLiteral("progres-capitole-"));
        QCOMPARE(texts(detailed, QStringLiteral("chapterName")), names);
        QStringList orders = texts(detailed, QStringLiteral("chapterOrder"));
        QCOMPARE(orders.last(), QStringLiteral("1"));
        QVERIFY(!visible<QWidget>(detailed, QStringLiteral("chapterLegend")).isEmpty());

        // Under "Teste" the catalogue keeps its own order.
        QWidget* tests = openFromMenu(*c, QStringLiteral("Teste"), QStringLiteral("testsContent"));
        QVERIFY(tests);
        ButonMare* chaptersButton = nullptr;
        for (ButonMare* b : visible<ButonMare>(tests, QString()))
            if (b->text() == QStringLiteral("Pe capitole"))
                chaptersButton = b;
        QVERIFY(chaptersButton);
        reveal(chaptersButton);
        clickWidget(chaptersButton);
        QWidget* catalogued = waitForContent(*c, QStringLiteral("capitoleContent"));
        QVERIFY(catalogued);
        orders = texts(catalogued, QStringLiteral("chapterOrder"));
        QCOMPARE(orders.mid(0, 3), (QStringList{"1", "2", "3"}));
        QCOMPARE(texts(catalogued, QStringLiteral("chapterName")).first(), catalogue.first().name());

        QWidget* evolution = openFromMenu(*c, QStringLiteral("Evoluție"), QStringLiteral("progressContent"));
        QVERIFY(evolution);
        auto* chart = one<HistoryChart>(evolution, QStringLiteral("historyChart"));
        QVERIFY(chart);
        const QJsonArray history =
            awaitTask(c->state->api().get(ProgressRequests::history(QStringLiteral("B")),
                                          ProgressRequests::historyQuery()))
                .toArray();
        QCOMPARE(history.size(), 1);
        QCOMPARE(chart->days().last().date, history.at(0).toObject().value(QLatin1String("date")).toString());
        QCOMPARE(chart->days().last().answered,
                 readInt(history.at(0).toObject().value(QLatin1String("answered"))));
        QVERIFY(chart->days().last().answered > 0);
    }

    // The exam day is chosen on the calendar (today to 730 days on), saved, shown, and cleared.
    void examDateWithTheCalendar() {
        auto c = freshClient();
        QWidget* evolution = openFromMenu(*c, QStringLiteral("Evoluție"), QStringLiteral("progressContent"));
        QVERIFY(evolution);
        const QDate today = QDate::currentDate();

        // Closing the calendar saves nothing.
        QPushButton* choose = one<QPushButton>(evolution, QStringLiteral("chooseExamDate"));
        reveal(choose);
        clickWidget(choose);
        QTRY_VERIFY(c->dialog<ExamDateDialog>());
        QTest::keyClick(c->dialog<ExamDateDialog>(), Qt::Key_Escape);
        QTRY_VERIFY(!c->dialog<ExamDateDialog>());
        QVERIFY(!serviceGoals(*c->state).examDate());

        clickWidget(choose);
        QTRY_VERIFY(c->dialog<ExamDateDialog>());
        ExamDateDialog* dialog = c->dialog<ExamDateDialog>();
        QCalendarWidget* calendar = dialog->calendar();
        QCOMPARE(calendar->minimumDate(), today);
        QCOMPARE(calendar->maximumDate(), today.addDays(730));
        QCOMPARE(calendar->selectedDate(), today.addDays(30));
        // The month and year read clearly on the header, and its arrows take the theme's colours.
        auto* header = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        const QImage headerPicture = header->grab().toImage();
        const auto part = [&](const char* name) {
            const QRect area = header->findChild<QWidget*>(QString::fromLatin1(name))->geometry();
            return headerPicture.copy(QRect(area.topLeft() * headerPicture.devicePixelRatio(),
                                            area.size() * headerPicture.devicePixelRatio()));
        };
        QVERIFY2(textContrast(part("qt_calendar_monthbutton")) >= 4.5,
                 qPrintable(QString::number(textContrast(part("qt_calendar_monthbutton")))));
        QVERIFY(textContrast(part("qt_calendar_yearbutton")) >= 4.5);
        for (const char* arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            QVERIFY2(!hasGreen(part(arrow)), arrow);
            QVERIFY2(textContrast(part(arrow)) >= 3, arrow);
        }
        auto* days = calendar->findChild<QTableView*>();
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Right);
        clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));

        const QDate chosen = today.addDays(32);
        QTRY_COMPARE_WITH_TIMEOUT(serviceGoals(*c->state).examDate(), std::optional(chosen), kSlowMs);
        QTRY_COMPARE_WITH_TIMEOUT(texts(shell(*c)->areaPage(), QStringLiteral("examDate")),
                                  QStringList{fmtDate(chosen.startOfDay())}, kSlowMs);
        QCOMPARE(serviceProgress(*c->state).daysLeft(), std::optional(32));

        QWidget* clear = one<QWidget>(shell(*c)->areaPage(), QStringLiteral("clearExamDate"));
        QVERIFY(clear);
        QCOMPARE(clear->toolTip(), QStringLiteral("Șterge data"));
        reveal(clear);
        clickWidget(clear);
        QTRY_COMPARE_WITH_TIMEOUT(texts(shell(*c)->areaPage(), QStringLiteral("examDate")),
                                  QStringList{QStringLiteral("Nicio dată aleasă")}, kSlowMs);
        QVERIFY(!serviceGoals(*c->state).examDate());
        QVERIFY(!one<QWidget>(shell(*c)->areaPage(), QStringLiteral("clearExamDate")));
    }

    // Each way into a test on the tests hub starts the test it names, a chapter's "Test" included.
    void testsStartFromTheHub_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::newRow("new material step") << "cardPas2"
                                           << "Materie nouă";
        QTest::newRow("daily step") << "cardPas4"
                                    << "Testul zilei";
        QTest::newRow("exercise") << "Chestionar de exercițiu"
                                  << "Chestionar de exercițiu";
        QTest::newRow("traps") << "Întrebări capcană"
                               << "Întrebări capcană";
        QTest::newRow("chapter test") << "chapterTest"
                                      << "Test pe capitol";
    }
    void testsStartFromTheHub() {
        QFETCH(QString, target);
        auto c = freshClient();
        QWidget* tests = openFromMenu(*c, QStringLiteral("Teste"), QStringLiteral("testsContent"));
        QVERIFY(tests);
        const auto bigButton = [&](const QString& title) -> QWidget* {
            for (ButonMare* b : visible<ButonMare>(tests, QString()))
                if (b->text() == title)
                    return b;
            return nullptr;
        };
        QWidget* start = one<CardPas>(tests, target);
        if (!start)
            start = bigButton(target);
        if (target == QStringLiteral("chapterTest")) {
            QWidget* chapters = bigButton(QStringLiteral("Pe capitole"));
            reveal(chapters);
            clickWidget(chapters);
            QWidget* page = waitForContent(*c, QStringLiteral("capitoleContent"));
            QVERIFY(page);
            start = one<QPushButton>(page, target);
        }
        QVERIFY(start);
        reveal(start);
        clickWidget(start);
        QTRY_VERIFY_WITH_TIMEOUT(c->top<ExamScreen>(), kSlowMs);
        QTEST(c->top<ExamScreen>()->findChild<TopBar*>()->title(), "title");
    }

    // The reminder switch is saved: the service holds it and a page opened again shows it on.
    void reminderSwitchSaved() {
        auto c = freshClient();
        QWidget* evolution = openFromMenu(*c, QStringLiteral("Evoluție"), QStringLiteral("progressContent"));
        QVERIFY(evolution);
        Switch* reminder = one<Switch>(evolution, QStringLiteral("dailyReminder"));
        QVERIFY(!reminder->isChecked());
        reveal(reminder);
        clickWidget(reminder);
        QTRY_VERIFY_WITH_TIMEOUT(serviceGoals(*c->state).dailyReminder(), kSlowMs);

        QWidget* again = openFromMenu(*c, QStringLiteral("Evoluție"), QStringLiteral("progressContent"));
        QVERIFY(again);
        QVERIFY(one<Switch>(again, QStringLiteral("dailyReminder"))->isChecked());
        QVERIFY(!serviceGoals(*c->state).examDate());
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestProgressFlow>(argc, argv);
}
#include "tst_progress_flow.moc"
