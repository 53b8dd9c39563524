#include "api/api_error.h"
#include "api/await_task.h"
#include "api/token_store.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/confirm_dialog.h"
#include "components/top_actions/top_bar.h"
#include "platform/secure_store.h"
#include "screens/category_choice_screen.h"
#include "screens/exam/exam_screen.h"
#include "screens/exam/result_screen.h"
#include "screens/home_shell/categorie_in_meniu.h"
#include "screens/home_shell/category_menu.h"
#include "screens/home_shell/category_picker.h"
#include "screens/home_shell/category_tile.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/home_shell.h"
#include "screens/home_shell/meniu_lateral.h"
#include "screens/home_shell/shell_rules.h"
#include "server_process.h"
#include "shell/root_branch.h"
#include "ui/notices.h"
#include "user_input.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using OptText = std::optional<QString>;

namespace {

QList<Category> categories() {
    QList<Category> out;
    for (const auto& [code, name] :
         {std::pair{"B", "Autoturisme - categoria de bază"}, std::pair{"TR", "Tractoare"},
          std::pair{"REDOBANDIRE", "Redobândirea permisului"}})
        out.append(Category(QJsonObject{{"code", code}, {"name", name}}));
    return out;
}

// The application's window, with the ways into its home shell.
struct Client : ClientWindow {
    using ClientWindow::ClientWindow;

    HomeShell* shell() const { return app->findChild<HomeShell*>(); }
    MeniuLateral* menu() const { return shell()->menu(); }
    ElementMeniu* entry(const QString& label, const QString& after = {}) const {
        return menu()->entry(label, after.isEmpty() ? nullptr : menu()->entry(after));
    }
    // The labels of the highlighted menu entries, a repeated label marked with its area's title.
    QStringList highlighted() const {
        QStringList out;
        QString area;
        for (ElementMeniu* e : menu()->findChildren<ElementMeniu*>()) {
            if (e->text() == QLatin1String("Pornire") || e->text() == QLatin1String("Teste") ||
                e->text() == QLatin1String("Progres"))
                area = e->text();
            if (e->highlighted())
                out << (e->text() == QLatin1String("Pe capitole") ? e->text() + u'/' + area : e->text());
        }
        return out;
    }
};

// The shell of a signed-in user, set up without the service.
std::unique_ptr<Client> openShell(QSize size = {1280, 800}, QJsonObject account = {}) {
    auto client = std::make_unique<Client>(QStringLiteral("http://127.0.0.1:9"), size);
    AppState& state = *client->state;
    state.loading = false;
    state.categories = categories();
    account.insert(QStringLiteral("emailVerified"), true);
    state.account = Account(account);
    state.categoryChosen = true;
    client->show();
    return client;
}

} // namespace

class TestHomeShell : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;

private Q_SLOTS:
    void initTestCase() { velmora = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")}); }

    void init() { forgetStoredData(); }

    void categoryLabels_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<OptText>("subtitle");
        QTest::newRow("TR") << "TR"
                            << "Tractoare"
                            << "Tr"
                            << "Categoria TR"
                            << "Tr" << OptText();
        QTest::newRow("REDOBANDIRE") << "REDOBANDIRE"
                                     << "Redobândirea permisului"
                                     << "Redobândire"
                                     << "Categoria Redobândire"
                                     << "Redobândire" << OptText();
        QTest::newRow("B with subtitle") << "B"
                                         << "B - șoferi începători"
                                         << "Categoria B"
                                         << "Categoria B"
                                         << "B" << OptText("Șoferi începători");
        QTest::newRow("first dash only") << "C"
                                         << "C - camioane - grele"
                                         << "Categoria C"
                                         << "Categoria C"
                                         << "C" << OptText("Camioane - grele");
        QTest::newRow("hyphen without spaces") << "Tb"
                                               << "Troleibuze-urbane"
                                               << "Categoria Tb"
                                               << "Categoria Tb"
                                               << "Tb" << OptText();
    }
    void categoryLabels() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        const Category category(QJsonObject{{"code", code}, {"name", name}});
        QTEST(menuCategoryLabel(category), "menu");
        QTEST(chipCategoryLabel(category), "chip");
        QTEST(categoryCodeLabel(code), "tile");
        QTEST(categorySubtitle(name), "subtitle");
    }

    void noCategory() {
        QCOMPARE(menuCategoryLabel(std::nullopt), QStringLiteral("Alege"));
        QCOMPARE(chipCategoryLabel(std::nullopt), QStringLiteral("Categoria"));
    }

    void nameAndInitials_data() {
        QTest::addColumn<OptText>("displayName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("spaces around three words")
            << OptText("  ana   maria  popescu ") << "ana   maria  popescu"
            << "AM";
        QTest::newRow("one word") << OptText("ioana") << "ioana"
                                  << "I";
        QTest::newRow("tabs and new lines") << OptText("\tradu\n stănescu") << "radu\n stănescu"
                                            << "RS";
        QTest::newRow("diacritic first letter") << OptText("ștefan țurcanu") << "ștefan țurcanu"
                                                << "ȘȚ";
        QTest::newRow("missing") << OptText() << "Contul meu"
                                 << "CM";
        QTest::newRow("blank") << OptText("   ") << "Contul meu"
                               << "CM";
    }
    void nameAndInitials() {
        QFETCH(OptText, displayName);
        QFETCH(QString, name);
        QCOMPARE(accountName(displayName), name);
        QTEST(initials(name), "initials");
        QCOMPARE(initials(QStringLiteral(" \t ")), QStringLiteral("?"));
    }

    void titleAndPage_data() {
        QTest::addColumn<int>("area");
        QTest::addColumn<OptText>("sub");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("start") << 0 << OptText() << "Pornire"
                               << "acasa-B-4-9";
        QTest::newRow("domains") << 0 << OptText("domenii") << "Testare pe domenii"
                                 << "domenii-B-4-9";
        QTest::newRow("tests") << 1 << OptText() << "Teste"
                               << "teste-B-4-9";
        QTest::newRow("tests, chapters") << 1 << OptText("capitole") << "Pe capitole"
                                         << "capitole-B-4-9";
        QTest::newRow("tests, unknown sub") << 1 << OptText("domenii") << "Teste"
                                            << "teste-B-4-9";
        QTest::newRow("progress") << 2 << OptText() << "Progres"
                                  << "progres--B-4-9";
        QTest::newRow("progress, summary") << 2 << OptText("rezumat") << "Progres"
                                           << "progres-rezumat-B-4-9";
        QTest::newRow("progress, chapters") << 2 << OptText("capitole") << "Progres pe capitole"
                                            << "progres-capitole-B-4-9";
        QTest::newRow("progress, simulations") << 2 << OptText("simulari") << "Simulări"
                                               << "progres-simulari-B-4-9";
        QTest::newRow("progress, history") << 2 << OptText("evolutie") << "Evoluție"
                                           << "progres-evolutie-B-4-9";
        QTest::newRow("account") << 3 << OptText() << "Cont"
                                 << "";
        QTest::newRow("out of range") << 7 << OptText("capitole") << "Cont"
                                      << "";
    }
    void titleAndPage() {
        QFETCH(int, area);
        QFETCH(OptText, sub);
        QTEST(titlu(area, sub), "title");
        QTEST(pageKey(areaPage(area, sub), QStringLiteral("B"), 4, 9), "key");
    }

    void chapterPagesTellProgressApart() {
        QVERIFY(!areaPage(1, QStringLiteral("capitole")).progress);
        QVERIFY(areaPage(2, QStringLiteral("capitole")).progress);
        QCOMPARE(areaPage(2, QStringLiteral("evolutie")).sub, OptText("evolutie"));
    }

    void highlight_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<OptText>("sub");
        QTest::addColumn<QStringList>("highlighted");
        QTest::newRow("start") << 0 << OptText() << QStringList{"Pornire"};
        QTest::newRow("domains") << 0 << OptText("domenii") << QStringList{"Testare pe domenii"};
        QTest::newRow("tests") << 1 << OptText() << QStringList{"Teste"};
        QTest::newRow("tests, chapters") << 1 << OptText("capitole") << QStringList{"Pe capitole/Teste"};
        QTest::newRow("progress") << 2 << OptText() << QStringList{"Rezumat"};
        QTest::newRow("progress, summary") << 2 << OptText("rezumat") << QStringList{"Rezumat"};
        QTest::newRow("progress, chapters") << 2 << OptText("capitole") << QStringList{"Pe capitole/Progres"};
        QTest::newRow("progress, simulations") << 2 << OptText("simulari") << QStringList{"Simulări"};
        QTest::newRow("progress, history") << 2 << OptText("evolutie") << QStringList{"Evoluție"};
        QTest::newRow("account") << 3 << OptText() << QStringList{"Cont"};
    }
    void highlight() {
        QFETCH(int, tab);
        QFETCH(OptText, sub);
        auto client = openShell();
        client->state->openTab(tab, sub);
        QTEST(client->highlighted(), "highlighted");
    }

    void breakpoints_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("chip");
        QTest::newRow("859") << 859 << 0 << false << true;
        QTest::newRow("860") << 860 << 0 << true << false;
        QTest::newRow("859, account") << 859 << 3 << false << false;
        QTest::newRow("860, account") << 860 << 3 << true << false;
    }
    void breakpoints() {
        QFETCH(int, width);
        QFETCH(int, tab);
        QFETCH(bool, fixed);
        auto client = openShell({width, 800});
        client->state->openTab(tab);
        HomeShell* shell = client->shell();
        QCOMPARE(shell->width(), width);
        auto* side = shell->findChild<MeniuLateral*>(QStringLiteral("meniuLateral"));
        QCOMPARE(side->isVisible(), fixed);
        QCOMPARE(side->width(), HomeShell::kMenuWidth);
        QCOMPARE(shell->findChild<QWidget*>(QStringLiteral("menuButton"))->isVisible(), !fixed);
        QTEST(shell->findChild<CategoryPicker*>()->isVisible(), "chip");
        QVERIFY(shell->findChild<QWidget*>(QStringLiteral("butonTema"))->isVisible());
    }

    void drawerClosesOnChoiceAndWhenWidened() {
        auto client = openShell({859, 800});
        HomeShell* shell = client->shell();
        client->click(shell->findChild<QAbstractButton*>(QStringLiteral("menuButton")));
        QVERIFY(shell->drawerOpen());
        QCOMPARE(client->menu()->width(), HomeShell::kDrawerWidth);
        QVERIFY(client->menu()->isVisible());
        client->click(client->entry(QStringLiteral("Teste")));
        QVERIFY(!shell->drawerOpen());
        QCOMPARE(client->state->tab, 1);
        QCOMPARE(shell->findChild<QLabel*>(QStringLiteral("topBarTitle"))->text(), QStringLiteral("Teste"));

        client->click(shell->findChild<QAbstractButton*>(QStringLiteral("menuButton")));
        QVERIFY(shell->drawerOpen());
        client->window->resize(1000, 800);
        QTRY_VERIFY(!shell->drawerOpen());
        QVERIFY(client->menu()->isVisible());
    }

    void sameEntryRecreatesThePageAndStaysHighlighted() {
        auto client = openShell();
        ElementMeniu* chapters = client->entry(QStringLiteral("Pe capitole"));
        client->click(chapters);
        QPointer<QWidget> first = client->shell()->areaPage();
        const QString firstKey = client->shell()->areaPageKey();
        QCOMPARE(firstKey, QStringLiteral("capitole-B-0-1"));
        client->click(chapters);
        QTRY_VERIFY(!first);
        QCOMPARE(client->shell()->areaPageKey(), QStringLiteral("capitole-B-0-2"));
        QVERIFY(client->shell()->areaPage()->isVisible());
        QVERIFY(chapters->highlighted());
        QCOMPARE(client->highlighted(), QStringList{"Pe capitole/Teste"});
    }

    void categoryChangeRecreatesThePage() {
        auto client = openShell();
        auto* selector = client->menu()->findChild<CategorieInMeniu*>();
        QCOMPARE(selector->text(), QStringLiteral("Categoria B"));
        QCOMPARE(selector->subtitle(), QStringLiteral("Categoria de bază"));
        QPointer<QWidget> before = client->shell()->areaPage();
        client->click(selector);
        auto* menu = selector->findChild<CategoryMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList items;
        QAction* tr = nullptr;
        for (QAction* action : menu->actions()) {
            items << action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString());
            if (action->data() == QStringLiteral("TR"))
                tr = action;
        }
        QCOMPARE(items,
                 (QStringList{"Autoturisme - categoria de bază ✓", "Tractoare", "Redobândirea permisului"}));
        QCOMPARE(menu->actionGeometry(tr).height(), CategoryMenu::kItemHeight);
        tr->trigger();
        QCOMPARE(client->state->categoryCode, QStringLiteral("TR"));
        QTRY_VERIFY(!before);
        QCOMPARE(client->shell()->areaPageKey(), QStringLiteral("acasa-TR-0-0"));
        QCOMPARE(selector->text(), QStringLiteral("Tr"));
        QCOMPARE(selector->subtitle(), QString());
        QCOMPARE(client->shell()->findChild<CategoryPicker*>()->text(), QStringLiteral("Categoria TR"));
    }

    void activityReturnMovesTheDataVersion_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("bumps");
        QTest::addColumn<QString>("back");
        QTest::newRow("video") << "Grile cu video"
                               << "Grile cu video" << 1 << "back";
        QTest::newRow("all domains") << "Testare pe toate domeniile"
                                     << "Testare pe toate domeniile" << 1 << "exitSteps";
        QTest::newRow("learning") << "Învățare"
                                  << "Mediu de învățare" << 1 << "exitSteps";
        QTest::newRow("administration") << "Administrare"
                                        << "Administrare" << 0 << "back";
    }
    void activityReturnMovesTheDataVersion() {
        QFETCH(QString, entry);
        QFETCH(int, bumps);
        QFETCH(QString, back);
        auto client = openShell({1280, 800}, QJsonObject{{"role", "ADMIN"}});
        QPointer<QWidget> before = client->shell()->areaPage();
        client->click(client->entry(entry));
        QCOMPARE(client->navigator()->depth(), 2);
        QTEST(client->navigator()->top()->findChild<TopBar*>()->title(), "page");
        QCOMPARE(client->state->dataVersion, 0);
        client->click(client->shown<QAbstractButton>(back));
        QCOMPARE(client->navigator()->depth(), 1);
        if (bumps) {
            QTRY_COMPARE(client->state->dataVersion, 1);
            QTRY_VERIFY(!before);
        } else {
            QTest::qWait(100);
            QCOMPARE(client->state->dataVersion, 0);
            QVERIFY(before);
        }
    }

    // Tests are created by the service: a refused start opens nothing and leaves the data version.
    void testStartWithoutTheService() {
        auto client = openShell();
        client->click(client->entry(QStringLiteral("Simulare de examen")));
        QTRY_VERIFY(client->app->notices()->isVisible());
        QVERIFY(!client->app->notices()->text().isEmpty());
        QCOMPARE(client->navigator()->depth(), 1);
        QCOMPARE(client->state->dataVersion, 0);
    }

    void testReturnMovesTheDataVersion_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::newRow("daily step") << "Materie nouă"
                                    << "Materie nouă";
        QTest::newRow("exam") << "Simulare de examen"
                              << "Simulare examen";
    }
    // Against the service: the exam the menu starts, left at once, then its result page closed.
    void testReturnMovesTheDataVersion() {
        QFETCH(QString, entry);
        auto client = std::make_unique<Client>(velmora->baseUrl());
        awaitTask(SecureStore().write(QStringLiteral("vl_prod_pref_categorie"), QStringLiteral("B")));
        client->show();
        AppState& state = *client->state;
        awaitTask(state.start());
        signInLearner(state);
        QTRY_COMPARE(client->branch(), std::optional(RootBranch::Shell));
        QTRY_VERIFY(client->shell());
        const int version = state.dataVersion;
        client->click(client->entry(entry));
        QTRY_COMPARE(client->navigator()->depth(), 2);
        auto* exam = qobject_cast<ExamScreen*>(client->navigator()->top());
        QVERIFY(exam);
        QTEST(exam->findChild<TopBar*>()->title(), "title");
        client->click(client->shown<QPushButton>(QStringLiteral("exitTest")));
        QTRY_VERIFY(client->dialog<ConfirmDialog>());
        QTest::mouseClick(client->dialog<ConfirmDialog>()->findChild<QPushButton*>(QStringLiteral("confirm")),
                          Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ResultScreen*>(client->navigator()->top()));
        QCOMPARE(client->navigator()->depth(), 2);
        QCOMPARE(state.dataVersion, version);
        client->click(client->shown<QAbstractButton>(QStringLiteral("back")));
        QCOMPARE(client->navigator()->depth(), 1);
        QTRY_COMPARE(state.dataVersion, version + 1);
        QTest::qWait(50);
        QCOMPARE(state.dataVersion, version + 1);
    }

    void accountBox_data() {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("admin");
        QTest::newRow("learner") << QJsonObject{{"displayName", "  ana   maria  popescu "},
                                                {"email", "ana@velmora.test"}}
                                 << "AM"
                                 << "ana   maria  popescu"
                                 << "ana@velmora.test" << false;
        QTest::newRow("no name, no e-mail") << QJsonObject{{"displayName", " "}} << "CM"
                                            << "Contul meu"
                                            << "" << false;
        QTest::newRow("administrator")
            << QJsonObject{{"displayName", "Radu Stănescu"}, {"role", "ADMIN"}} << "RS"
            << "Radu Stănescu"
            << "" << true;
    }
    void accountBox() {
        QFETCH(QJsonObject, account);
        QFETCH(QString, email);
        auto client = openShell({1280, 800}, account);
        MeniuLateral* menu = client->menu();
        QTEST(menu->findChild<QLabel*>(QStringLiteral("initials"))->text(), "initials");
        // The label may end in an ellipsis where the box is narrow; its tooltip holds the whole name.
        auto* nameLabel = menu->findChild<QLabel*>(QStringLiteral("accountName"));
        QTEST(nameLabel->toolTip(), "name");
        QVERIFY(nameLabel->text() == nameLabel->toolTip() ||
                nameLabel->toolTip().startsWith(nameLabel->text().chopped(1)));
        auto* emailLabel = menu->findChild<QLabel*>(QStringLiteral("accountEmail"));
        QCOMPARE(emailLabel->isVisible(), !email.isEmpty());
        if (!email.isEmpty())
            QCOMPARE(emailLabel->text(), email);
        QTEST(client->entry(QStringLiteral("Administrare"))->isVisible(), "admin");
    }

    void registrationNoticeOnce() {
        auto client = std::make_unique<Client>(QStringLiteral("http://127.0.0.1:9"));
        AppState& state = *client->state;
        state.loading = false;
        state.categories = categories();
        state.account = Account(QJsonObject{{"emailVerified", true}});
        state.categoryChosen = true;
        state.markJustRegistered();
        client->show();
        QVERIFY(!state.takeJustRegistered());
        QTRY_VERIFY(client->app->notices()->isVisible());
        QCOMPARE(client->app->notices()->text(), QStringLiteral("Contul e creat și emailul confirmat."));
    }

    // Each press of the theme button says which theme it chose, so the step to "mixt" is not
    // silent on a page without question cards.
    void themeButtonSaysWhatItChanged() {
        auto client = openShell();
        QCOMPARE(client->state->tema, AppState::kTemaIntunecat);
        auto* button = client->shell()->findChild<QAbstractButton*>(QStringLiteral("butonTema"));
        const QStringList said{
            QStringLiteral("Temă: negru cu cartea albă. Întrebările și răspunsurile apar pe alb."),
            QStringLiteral("Temă: alb."), QStringLiteral("Temă: negru.")};
        for (const QString& words : said) {
            clickWidget(button);
            QTRY_COMPARE(client->notice(), words);
        }
        QCOMPARE(client->state->tema, AppState::kTemaIntunecat);
        QCOMPARE(button->toolTip(), QStringLiteral("Temă: negru / negru cu cartea albă / alb"));
    }

    // The dashboard's greeting as drawn on the real page: over the picture 42 pixels on a wide
    // window and 34 on a narrow one, with the ring below the text; under 600 a band above a dark
    // box, 30 pixels, the ring scaled to 96.
    void dashboardGreetingSizes_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("ring");
        QTest::addColumn<bool>("ringBeside");
        QTest::newRow("wide") << 1280 << 42 << 118 << true;
        QTest::newRow("narrow, over the picture") << 640 << 34 << 118 << false;
        QTest::newRow("under 600") << 599 << 30 << 96 << false;
    }
    void dashboardGreetingSizes() {
        QFETCH(int, windowWidth);
        auto client = signedInClient(velmora->baseUrl(), {windowWidth, 900});
        QLabel* greeting = nullptr;
        QTRY_VERIFY((greeting = client->app->findChild<QLabel*>(QStringLiteral("greeting"))));
        QTRY_VERIFY(greeting->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(greeting->text(), QStringLiteral("Bună, Ioana Marinescu!"));
        QCOMPARE(greeting->font().family(), QStringLiteral("Barlow Condensed"));
        QTEST(greeting->font().pixelSize(), "pixelSize");
        QCOMPARE(greeting->font().weight(), QFont::ExtraBold);
        auto* ring = client->app->findChild<QWidget*>(QStringLiteral("readinessRing"));
        QTEST(ring->width(), "ring");
        QTEST(ring->geometry().left() > greeting->geometry().right(), "ringBeside");
    }

    // Against the service: the demo learner signs in, picks a category on the choice screen and
    // signs out from a page pushed above the shell.
    void choiceThenSignOutFromAPushedPage() {
        auto client = openClient<Client>(velmora->baseUrl());
        AppState& state = *client->state;
        awaitTask(state.start());
        QCOMPARE(client->branch(), std::optional(RootBranch::SignIn));
        signInLearner(state);
        QTRY_COMPARE(client->branch(), std::optional(RootBranch::CategoryChoice));

        QList<CategoryTile*> tiles = client->navigator()->top()->findChildren<CategoryTile*>();
        QCOMPARE(tiles.size(), state.categories.size());
        QStringList shown;
        CategoryTile* c = nullptr;
        for (CategoryTile* tile : tiles) {
            shown << tile->findChild<QLabel*>(QStringLiteral("tileCode"))->text();
            if (tile->code() == QLatin1String("C"))
                c = tile;
        }
        QVERIFY(shown.contains(QStringLiteral("Tr")));
        QVERIFY(shown.contains(QStringLiteral("Redobândire")));
        QVERIFY(!shown.contains(QStringLiteral("TR")));
        QVERIFY(c);
        QVERIFY(!c->findChild<QLabel*>(QStringLiteral("tileRules"))->text().isEmpty());
        // The tile's words are part of the tile, though the choice page's text is selectable.
        clickWords(c, c->findChild<QLabel*>(QStringLiteral("tileName"))->text());
        QTRY_COMPARE(client->branch(), std::optional(RootBranch::Shell));
        QCOMPARE(state.categoryCode, QStringLiteral("C"));
        QTRY_COMPARE(awaitTask(SecureStore().read(QStringLiteral("vl_prod_pref_categorie"))), OptText("C"));
        QTRY_VERIFY(client->shell());
        QCOMPARE(client->menu()->findChild<CategorieInMeniu*>()->text(), QStringLiteral("Categoria C"));
        QCOMPARE(client->menu()->findChild<QLabel*>(QStringLiteral("accountName"))->text(),
                 QStringLiteral("Ioana Marinescu"));

        const OptText refreshToken = awaitTask(state.api().store().readRefresh());
        QVERIFY(refreshToken);
        client->click(client->entry(QStringLiteral("Legislație")));
        QCOMPARE(client->navigator()->depth(), 2);
        // Cancelled, nothing happens.
        client->click(client->shown<QAbstractButton>(QStringLiteral("actionSignOut")));
        QTRY_VERIFY(client->dialog<ConfirmDialog>());
        QCOMPARE(client->dialog<ConfirmDialog>()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Ieși din cont?"));
        QTest::mouseClick(client->dialog<ConfirmDialog>()->findChild<QPushButton*>(QStringLiteral("cancel")),
                          Qt::LeftButton);
        QTRY_VERIFY(!client->dialog<ConfirmDialog>());
        QCOMPARE(client->navigator()->depth(), 2);
        QVERIFY(state.account);

        client->click(client->shown<QAbstractButton>(QStringLiteral("actionSignOut")));
        QTRY_VERIFY(client->dialog<ConfirmDialog>());
        auto* confirmButton =
            client->dialog<ConfirmDialog>()->findChild<QPushButton*>(QStringLiteral("confirm"));
        QCOMPARE(confirmButton->text(), QStringLiteral("Ieșire"));
        QTest::mouseClick(confirmButton, Qt::LeftButton);
        QTRY_COMPARE(client->branch(), std::optional(RootBranch::SignIn));
        QCOMPARE(client->navigator()->depth(), 1);
        QCOMPARE(state.tab, 0);
        QVERIFY(!awaitTask(state.api().store().readRefresh()));
        // The session ended on the service too: its refresh token is refused.
        bool refused = false;
        try {
            awaitTask(
                state.api().authPost(QStringLiteral("/api/auth/refresh"), {{"refreshToken", *refreshToken}}));
        } catch (const ApiError& error) {
            refused = error.status() == 401;
        }
        QVERIFY(refused);
        QVERIFY(state.categoryChosen);
    }
};

// The bundled fonts, as the module loads them: text widths decide what fits in the menu.
int main(int argc, char** argv) {
    return runClientTests<TestHomeShell>(argc, argv);
}
#include "tst_home_shell.moc"
