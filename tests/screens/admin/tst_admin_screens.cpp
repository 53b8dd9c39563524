/*
 * Drives the administration screens against a demo server, clicking and typing as a user does,
 * then compares what the screens show with what the service stores. The tests of number parsing,
 * audit titles and the form dialog need no sign-in; the others open a client window, as
 * administrator or learner, and walk through the pages. One server process serves the whole run,
 * so a change stored by one test is still there for the next. Qt Test calls the slots in the order
 * they are declared, and several expectations, such as a version number or a count of reports,
 * rest on what earlier tests did or left alone.
 */
#include "admin_sign_in.h"
#include "api/audit_entry.h"
#include "api/await_task.h"
#include "api/formatters.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/ask_text_dialog.h"
#include "components/common/confirm_dialog.h"
#include "components/common/content_page.h"
#include "components/common/spinner.h"
#include "components/question_card/report_button.h"
#include "components/test_layout/clamped_label.h"
#include "components/top_actions/top_bar.h"
#include "dark_app_theme.h"
#include "screens/account/account_row.h"
#include "screens/account/account_screen.h"
#include "screens/admin/admin_audit_screen.h"
#include "screens/admin/admin_categories_screen.h"
#include "screens/admin/admin_chapters_screen.h"
#include "screens/admin/admin_question_edit_screen.h"
#include "screens/admin/admin_questions_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/admin/admin_user_screen.h"
#include "screens/admin/admin_users_screen.h"
#include "screens/admin/admin_weights_screen.h"
#include "screens/admin/chapter_choice_dialog.h"
#include "screens/admin/form_dialog.h"
#include "screens/exam/test_launcher.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/meniu_lateral.h"
#include "screens/learning/learning_screen.h"
#include "server_process.h"
#include "user_input.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

namespace {

constexpr int kSlowMs = 20000; // password hashing on a busy machine

// A question of the bank with its editor's answer, through the service.
QJsonObject adminQuestion(Api& api, int id) {
    // The answer nests the question's own fields, the version among them, under `question`, with
    // `categories` and `tags` beside it. Callers have to unpack that level before they read a text
    // or build a body for saving.
    return awaitTask(api.get(QStringLiteral("/api/admin/questions/") + QString::number(id))).toObject();
}

// Reads page 0 with up to 50 questions, in the order the service gives them. Callers take the
// first or the second entry straight away, so the demo bank must hold at least two questions, and
// those two are on the first page the list screen loads.
QList<QJsonObject> firstQuestions(Api& api) {
    QList<QJsonObject> items;
    for (const QJsonValue& item :
         awaitTask(api.get(QStringLiteral("/api/admin/questions"),
                           Api::Query{{QStringLiteral("page"), QStringLiteral("0")},
                                      {QStringLiteral("size"), QStringLiteral("50")}}))
             .toObject()
             .value(QStringLiteral("items"))
             .toArray())
        items.append(item.toObject());
    return items;
}

// The side menu is looked up below the window and used at once, so the home shell must already
// exist. The entry is returned even when it is hidden, which is what lets a test ask about its
// visibility.
ElementMeniu* menuEntry(const ClientWindow& c, const QString& label) {
    return c.window->findChild<MeniuLateral*>()->entry(label);
}

void openAdministration(const ClientWindow& c) {
    c.click(menuEntry(c, QStringLiteral("Administrare")));
}

// The enabled state of a widget after each change.
class EnabledChanges : public QObject {
public:
    // Watching starts with the construction, so the object must be made before the action whose
    // changes are to be recorded. It doesn't own the widget, and Qt drops the filter when either
    // of the two is destroyed.
    explicit EnabledChanges(QWidget* watched) { watched->installEventFilter(this); }
    QList<bool> states;

protected:
    // Qt sends EnabledChange after the state has switched, so isEnabled() already gives the new
    // value here. A request that disables the button and then enables it again is recorded as
    // false, true. Returning false passes the event on, so the widget still repaints and reacts as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            states.append(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }
};

// Types into the open text prompt and presses the button with those words.
void answerPrompt(const ClientWindow& c, const QString& text, const QString& button) {
    // The prompt opens asynchronously, so it is awaited before its field is looked up. The wait at
    // the end matters just as much: a caller that opens a second prompt would otherwise find the
    // one still closing.
    QTRY_VERIFY(c.dialog<AskTextDialog>());
    auto* field = c.dialog<AskTextDialog>()->findChild<QLineEdit*>(QStringLiteral("field"));
    field->setFocus();
    QTest::keyClicks(field, text);
    clickWords(c.dialog<AskTextDialog>(), button);
    QTRY_VERIFY(!c.dialog<AskTextDialog>());
}

// The titles come in the order of the object tree, not sorted by position on screen. An empty list
// means that no row with this name exists yet, so callers wait for rows before they read them.
QStringList rowTitles(QWidget* page, const QString& name) {
    QStringList titles;
    for (AccountRow* row : page->findChildren<AccountRow*>(name))
        titles.append(row->title());
    return titles;
}

// The user's card on the users page.
AccountRow* userCard(QWidget* page, const QString& email) {
    // The card's title starts with the e-mail and a separator; comparing both keeps one address
    // from matching a longer one that begins with it. isVisibleTo(page) asks whether the card
    // would show if the page did, so cards hidden inside the page are skipped.
    for (AccountRow* row : page->findChildren<AccountRow*>(QStringLiteral("user")))
        if (row->title().startsWith(email + QStringLiteral(" · ")) && row->isVisibleTo(page))
            return row;
    return nullptr;
}

// The ids of the question cards on the list page, top to bottom.
QList<int> listedIds(QWidget* page) {
    QList<int> ids;
    // A subtitle starts with "#" and the id. For "#12 · …" the first space-separated section is
    // "#12", dropping one character leaves "12", and toInt gives 12. A text without a number there
    // would give 0.
    for (QLabel* sub : page->findChildren<QLabel*>(QStringLiteral("questionSubtitle")))
        ids.append(sub->text().section(u' ', 0, 0).mid(1).toInt());
    return ids;
}

// Gives the ids of one zero-based page of 50 in the service's order. Pages 0 and 1 joined are what
// the list screen should show after one more load.
QList<int> questionIds(Api& api, int page) {
    QList<int> ids;
    for (const QJsonValue& item :
         awaitTask(api.get(QStringLiteral("/api/admin/questions"),
                           Api::Query{{QStringLiteral("page"), QString::number(page)},
                                      {QStringLiteral("size"), QStringLiteral("50")}}))
             .toObject()
             .value(QStringLiteral("items"))
             .toArray())
        ids.append(item.toObject().value(QStringLiteral("id")).toInt());
    return ids;
}

// Maps the widget's top edge into the page's coordinates, so that widgets with different parents
// can be compared by height. mapTo needs `page` to be an ancestor of `widget`.
int top(QWidget* page, QWidget* widget) {
    return widget->mapTo(page, QPoint(0, 0)).y();
}

// The category's card on the categories page.
AccountRow* categoryCard(QWidget* page, const QString& name) {
    // An inactive category carries a suffix in its title, so both spellings are accepted and a
    // caller finds the card before and after a switch. The rest must be equal, so a category whose
    // name merely begins with this one is not taken for it.
    for (AccountRow* row : page->findChildren<AccountRow*>(QStringLiteral("category")))
        if ((row->title() == name || row->title() == name + QStringLiteral(" (inactivă)")) &&
            row->isVisibleTo(page))
            return row;
    return nullptr;
}

// Asks the service anew on each call, so the result reflects what is stored and not what the
// screen has cached. An unknown code gives an empty object, whose values then read as an empty
// string or false.
QJsonObject adminCategory(Api& api, const QString& code) {
    for (const QJsonValue item : awaitTask(api.get(QStringLiteral("/api/admin/categories"))).toArray())
        if (item.toObject().value(QStringLiteral("code")).toString() == code)
            return item.toObject();
    return {};
}

// Opens the drop-down list and clicks the entry that starts with `text`, as a user picks one.
void chooseInList(QComboBox* box, const QString& text) {
    // The entries end with a count that changes as questions move, so callers pass only the start,
    // such as a chapter name with the opening parenthesis. The search begins at row 0 and stops at
    // the first hit.
    clickWidget(box);
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndexList found =
        box->model()->match(box->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchStartsWith);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // Scrolling comes before visualRect, because the rectangle is given in viewport coordinates
    // and depends on the scroll position. For a row outside the view the click would otherwise
    // land beside the list.
    view->scrollTo(found.first());
    const QPoint at = view->visualRect(found.first()).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
}

} // namespace

// Qt Test runs the private slots in the order they stand here, and a slot ending in _data fills
// the table for the slot of the same name. The server lives as long as this object, so tests share
// its questions, categories, log and reports. A test that changes one of them either puts it back,
// as the role and category C tests do, or works on data that later tests don't count on. Moving a
// test can therefore change the outcome of another.
class TestAdminScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerProcess> velmora;

private Q_SLOTS:
    // Runs once before the first test. A server started per test would give each one fresh data,
    // but would also drop the state the tests here leave behind for one another.
    void initTestCase() { velmora = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")}); }

    // Qt Test calls this before each test function and also before each row of a table, so a
    // client window opened by a test doesn't start from what the previous one had stored.
    void init() { forgetStoredData(); }

    // An empty `decimal` stands for two different outcomes: nothing for an empty text, an
    // exception for a text that can't be read. "1,5" and "0.25" are decimals in either notation
    // but no whole numbers, while "1 2" is neither, since a blank inside is not skipped.
    void numbersOfTheForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("whole");
        QTest::addColumn<std::optional<double>>("decimal");
        QTest::newRow("empty") << "" << std::optional<int>() << std::optional<double>();
        QTest::newRow("integer") << "26" << std::optional(26) << std::optional(26.0);
        QTest::newRow("negative") << "-3" << std::optional(-3) << std::optional(-3.0);
        QTest::newRow("decimal comma") << "1,5" << std::optional<int>() << std::optional(1.5);
        QTest::newRow("decimal point") << "0.25" << std::optional<int>() << std::optional(0.25);
        QTest::newRow("blank inside") << "1 2" << std::optional<int>() << std::optional<double>();
    }

    void numbersOfTheForms() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, whole);
        QFETCH(std::optional<double>, decimal);
        QCOMPARE(toInt(text), whole);
        QCOMPARE(toInt(std::nullopt), std::optional<int>());
        // Splits the two meanings of an empty `decimal`. The row "empty" compares with an empty
        // optional, "1,5" compares with 1.5, and "1 2" has no decimal although its text isn't
        // empty, so it must throw.
        if (decimal || text.isEmpty())
            QCOMPARE(toDouble(text), decimal);
        else
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, toDouble(text));
    }

    void lettersAreNoNumber() {
        QCOMPARE(toInt(QStringLiteral("doi")), std::optional<int>());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, toDouble(QStringLiteral("doi")));
        QCOMPARE(toDouble(std::nullopt), std::optional<double>());
    }

    void auditTitles_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitleEnd");
        // Builds an entry as the service would send it. Details and e-mail are left out of the
        // object when not given, instead of being stored as null; without the e-mail the subtitle
        // falls back to the administrator's id, hence "admin 7" in those rows.
        const auto entry = [](const char* type, std::optional<QString> details,
                              std::optional<QString> email) {
            QJsonObject e{{QStringLiteral("type"), QString::fromUtf8(type)},
                          {QStringLiteral("createdAt"), QStringLiteral("2026-03-01T10:00:00Z")},
                          {QStringLiteral("adminId"), 7}};
            if (details)
                e.insert(QStringLiteral("details"), *details);
            if (email)
                e.insert(QStringLiteral("adminEmail"), *email);
            return e;
        };
        // Takes the entry by value and returns the changed copy, so the call can wrap entry()
        // inside a row. Rows that don't use it have no targetId at all.
        const auto on = [](QJsonObject e, const QString& target) {
            e.insert(QStringLiteral("targetId"), target);
            return e;
        };
        // Actions the client words: what changed, without codes or JSON.
        QTest::newRow("question changed")
            << on(entry("admin_question_update", QStringLiteral("v2"), QStringLiteral("a@b.ro")),
                  QStringLiteral("2001"))
            << "Întrebare modificată: Întrebarea #2001 · v2"
            << " · a@b.ro";
        QTest::newRow("question added")
            << on(entry("admin_question_create", QStringLiteral("v1"), std::nullopt), QStringLiteral("2002"))
            << "Întrebare nouă: Întrebarea #2002 · v1"
            << " · admin 7";
        // The title is made from the details alone: the part before the colon is the chapter's
        // name, and the ids after it are counted and each given a "#". "Prim ajutor: 12 13"
        // becomes two questions, #12 and #13; the target id 9 doesn't appear.
        QTest::newRow("questions moved")
            << on(entry("admin_question_move", QStringLiteral("Prim ajutor: 12 13"), std::nullopt),
                  QStringLiteral("9"))
            << "2 întrebări mutate în „Prim ajutor”: #12, #13"
            << " · admin 7";
        // The question's number comes from the details, here 12. The target id 4 belongs to the
        // report and stays out of the title.
        QTest::newRow("report closed")
            << on(entry("admin_report_close", QStringLiteral("întrebarea 12"), std::nullopt),
                  QStringLiteral("4"))
            << "Semnalare închisă: Întrebarea #12"
            << " · admin 7";
        // The JSON is turned into a sentence: true becomes "activă", and the null minCorrect is
        // worded as still to be checked instead of being printed. Romanian puts "de" after numbers
        // from 20 on, so 26 and 30 take it and 4 doesn't.
        QTest::newRow("category rules")
            << on(entry(
                      "admin_category_update",
                      QStringLiteral(R"({"active":true,"durationMinutes":30,"maxWrong":4,"minCorrect":null,)"
                                     R"("name":"Autoturisme","questionCount":26})"),
                      std::nullopt),
                  QStringLiteral("B"))
            << "Categoria B modificată: „Autoturisme”, activă; 26 de întrebări, 30 de minute, 4 greșeli "
               "permise, corectele minime de verificat"
            << " · admin 7";
        // The keys are chapter ids. No chapter names are supplied here, so the title falls back to
        // the ids, and the weight 0.1 is written with a decimal comma. The test of categories and
        // weights further down sees the same action with the chapter's name.
        QTest::newRow("weights") << on(entry("admin_weights_update", QStringLiteral(R"({"5":0.1,"7":2})"),
                                             std::nullopt),
                                       QStringLiteral("B"))
                                 << "Ponderile categoriei B schimbate: capitolul 5: 0,1; capitolul 7: 2"
                                 << " · admin 7";
        // An empty object is an outcome of its own: no weights are left, so the title explains
        // what the simulation does without them instead of ending in an empty list.
        QTest::newRow("weights cleared")
            << on(entry("admin_weights_update", QStringLiteral("{}"), std::nullopt), QStringLiteral("C"))
            << "Ponderile categoriei C șterse: simularea e proporțională cu numărul de întrebări"
            << " · admin 7";
        QTest::newRow("chapter renamed")
            << on(entry("admin_chapter_update", QStringLiteral("Viteza → Viteza legală"), std::nullopt),
                  QStringLiteral("6"))
            << "Capitol modificat: „Viteza” → „Viteza legală”"
            << " · admin 7";
        // The direction of the arrow decides the wording. USER → ADMIN reads as the role given,
        // ADMIN → USER in the next row as the role taken, and only the e-mail is kept from the
        // details.
        QTest::newRow("role given") << on(entry("admin_user_role", QStringLiteral("x@y.ro: USER → ADMIN"),
                                                std::nullopt),
                                          QStringLiteral("3"))
                                    << "Rol de administrator dat: x@y.ro"
                                    << " · admin 7";
        QTest::newRow("role taken") << on(entry("admin_user_role", QStringLiteral("x@y.ro: ADMIN → USER"),
                                                std::nullopt),
                                          QStringLiteral("3"))
                                    << "Rol de administrator scos: x@y.ro"
                                    << " · admin 7";
        // Actions it does not know: the code without its prefix and the details as stored.
        QTest::newRow("prefix removed")
            << entry("admin_new_thing", QStringLiteral("12"), QStringLiteral("a@b.ro")) << "new_thing · 12"
            << " · a@b.ro";
        QTest::newRow("no prefix") << entry("stats_recalculate", QStringLiteral("3"), std::nullopt)
                                   << "stats_recalculate · 3"
                                   << " · admin 7";
        // Exactly one "admin_" is removed: "admin_admin_x" keeps its second one. The next row
        // shows that it need not stand at the start, as "x_admin_y" becomes "x_y". Without details
        // the separator still ends the title.
        QTest::newRow("only the first") << entry("admin_admin_x", std::nullopt, std::nullopt) << "admin_x · "
                                        << " · admin 7";
        QTest::newRow("inside") << entry("x_admin_y", std::nullopt, std::nullopt) << "x_y · "
                                << " · admin 7";
    }

    void auditTitles() {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, title);
        QFETCH(QString, subtitleEnd);
        const AuditEntry audit(entry);
        QCOMPARE(audit.title(), title);
        // The subtitle is checked at both ends: who did it at the end, when at the start. The
        // expected time goes through the same formatter as the screen's, from the same UTC instant
        // as createdAt in the rows, so the check doesn't spell out a date format of its own.
        QVERIFY2(audit.subtitle().endsWith(subtitleEnd), qPrintable(audit.subtitle()));
        QVERIFY(audit.subtitle().startsWith(fmtDateTime(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)) +
                                            QStringLiteral(" · ")));
    }

    void formDialogGivesTheTrimmedTexts() {
        // The application's style sheet, whose padding the fields must make room for.
        const DarkAppTheme dark;
        QWidget window;
        window.resize(900, 700);
        window.show();
        // Two layers of optional: the outer one is filled when the dialog has finished, the inner
        // one only when it was saved. A single optional couldn't tell a dialog that is still open
        // from one that was left.
        std::optional<std::optional<QMap<QString, QString>>> result;
        const QList<Field> fields{{.key = QStringLiteral("code"),
                                   .label = QStringLiteral("Cod"),
                                   .initial = QStringLiteral("  depasirea ")},
                                  {.key = QStringLiteral("name"), .label = QStringLiteral("Nume")},
                                  {.key = QStringLiteral("description"),
                                   .label = QStringLiteral("Descriere scurtă"),
                                   .initial = QStringLiteral("rând unu\n"),
                                   .lines = 2}};
        // The lambda captures nothing on purpose of lifetime: the closure is a temporary that is
        // gone after this statement, while the coroutine is still waiting for the dialog.
        // Parameters live in the coroutine's frame, so `fields` is taken by value. `out` refers to
        // `result`, which has to stay alive until the dialog closes.
        [](QWidget* where, QList<Field> fields, auto& out) -> QCoro::Task<> {
            out = co_await formDialog(where, QStringLiteral("Capitolul"), fields);
        }(&window, fields, result);
        // The coroutine runs at once up to its co_await, so the dialog is already a child of the
        // window here. The pointer is fetched only once; the wait that follows is for the dialog
        // to become visible.
        auto* dialog = window.findChild<FormDialog*>();
        QTRY_VERIFY(dialog && dialog->isVisible());
        // A field of two lines shows both whole, without scrolling.
        auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("description"));
        // The viewport is measured, not the whole field, because frame and padding take their
        // share of the field's height. With a line spacing of 17 pixels the viewport needs at
        // least 34.
        QVERIFY2(description->viewport()->height() >= 2 * description->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(description->viewport()->height())));
        // Enter in a single-line field does not save.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("code")), Qt::Key_Return);
        // keyClick delivers the key before it returns, so a dialog that saved on Enter would have
        // begun to close by now.
        QVERIFY(dialog->isVisible());
        clickWords(dialog, QStringLiteral("Salvează"));
        QTRY_VERIFY(result);
        // Each field has an entry even when nothing was typed: `name` had no initial text and
        // comes back as an empty string. Blanks go at both ends, and so does the line break that
        // ended the description, while the blank inside "rând unu" stays.
        const QMap<QString, QString> expected{{QStringLiteral("code"), QStringLiteral("depasirea")},
                                              {QStringLiteral("name"), QString()},
                                              {QStringLiteral("description"), QStringLiteral("rând unu")}};
        QCOMPARE(*result, std::optional(expected));
    }

    // Counterpart of the saved form: a text is typed first, so that leaving has something to
    // discard. The outer optional must be filled, which shows that the caller is resumed, and the
    // inner one must be empty.
    void formDialogLeftGivesNothing() {
        QWidget window;
        window.resize(900, 700);
        window.show();
        std::optional<std::optional<QMap<QString, QString>>> result;
        const QList<Field> fields{{.key = QStringLiteral("code"), .label = QStringLiteral("Cod")}};
        [](QWidget* where, QList<Field> fields, auto& out) -> QCoro::Task<> {
            out = co_await formDialog(where, QStringLiteral("Etichetă nouă"), fields);
        }(&window, fields, result);
        auto* dialog = window.findChild<FormDialog*>();
        QTRY_VERIFY(dialog && dialog->isVisible());
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("code")), QStringLiteral("x"));
        clickWords(dialog, QStringLiteral("Renunță"));
        QTRY_VERIFY(result);
        QVERIFY(!*result);
    }

    // The menu entry exists for a learner too but is hidden, so its visibility is what is checked.
    // On the account page the card is not created at all. That page must be on screen before the
    // second check, or the card's absence would prove nothing.
    void learnerSeesNoAdministration() {
        auto c = signedInClient(velmora->baseUrl());
        QVERIFY(!menuEntry(*c, QStringLiteral("Administrare"))->isVisible());
        c->click(menuEntry(*c, QStringLiteral("Cont")));
        QTRY_VERIFY(c->window->findChild<AccountScreen*>() &&
                    c->window->findChild<AccountScreen*>()->isVisible());
        QVERIFY(!c->window->findChild<QWidget*>(QStringLiteral("adminCard")));
    }

    void hubFromTheMenuRecalculatesAndLogs() {
        auto c = adminClient(velmora->baseUrl());
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        // The demo administrator has the authenticator on.
        QVERIFY(!c->shown<AccountRow>(QStringLiteral("authenticatorWarning")));

        // The test asks for the recalculation itself first, to learn the number that the notice
        // should name. The default of -1 separates an answer without the field from a bank with
        // zero questions. The button then repeats the same work on the same data, so the count
        // must agree.
        const int questions = awaitTask(c->state->api().post(QStringLiteral("/api/admin/stats/recalculate")))
                                  .toObject()
                                  .value(QStringLiteral("questions"))
                                  .toInt(-1);
        QVERIFY(questions >= 0);
        clickWords(c->top<AdminScreen>(), QStringLiteral("Recalculează întrebările capcană"));
        QTRY_COMPARE_WITH_TIMEOUT(
            c->notice(),
            QStringLiteral("Statistica recalculată pentru ") +
                nr(questions, QStringLiteral("întrebare"), QStringLiteral("întrebări")) + u'.',
            kSlowMs);

        clickWords(c->top<AdminScreen>(), QStringLiteral("Jurnalul administrării"));
        QTRY_VERIFY(c->top<AdminAuditScreen>());
        // The page opens before its entries have loaded, so the rows get a wait of their own. The
        // content isn't compared here; one entry is enough to show that the log is reached and
        // filled.
        QTRY_VERIFY_WITH_TIMEOUT(
            !rowTitles(c->top<AdminAuditScreen>(), QStringLiteral("auditEntry")).isEmpty(), kSlowMs);
    }

    void chapterMovesDownInTheLearningOrder() {
        auto c = adminClient(velmora->baseUrl());
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Capitole"));
        QTRY_VERIFY(c->top<AdminChaptersScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<AccountRow>(QStringLiteral("chapter")), kSlowMs);
        const QStringList before = rowTitles(c->top<AdminChaptersScreen>(), QStringLiteral("chapter"));
        // Two chapters are needed for the swap, and a third shows that the rest of the order stays
        // as it was.
        QVERIFY(before.size() >= 3);

        // Presses the first chapter's button, so only the first two names trade places: A, B, C
        // becomes B, A, C. The page has to show this order, and then the service has to return it
        // as well, since the screen alone could have moved the rows without saving.
        clickWidget(
            c->top<AdminChaptersScreen>()->findChildren<QToolButton*>(QStringLiteral("down")).first());
        QStringList expected = before;
        expected.swapItemsAt(0, 1);
        QTRY_COMPARE_WITH_TIMEOUT(rowTitles(c->top<AdminChaptersScreen>(), QStringLiteral("chapter")),
                                  expected, kSlowMs);
        QStringList stored;
        for (const QJsonValue chapter :
             awaitTask(c->state->api().get(QStringLiteral("/api/admin/chapters"))).toArray())
            stored.append(chapter.toObject().value(QStringLiteral("name")).toString());
        QCOMPARE(stored, expected);
    }

    void editedQuestionReopensChanged() {
        auto c = adminClient(velmora->baseUrl());
        // Takes the first question of the service's order, so its card is among the first 50 the
        // page loads. The test expects version 2 at the end, so no earlier test may have saved
        // this question.
        const int id = firstQuestions(c->state->api()).first().value(QStringLiteral("id")).toInt();
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Întrebări"));
        QTRY_VERIFY(c->top<AdminQuestionsScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(questionCard(c->top<AdminQuestionsScreen>(), id), kSlowMs);
        // The page reads top to bottom: the search, the cards, then the way to more of them.
        {
            QWidget* list = c->top<AdminQuestionsScreen>();
            // The button for more questions is awaited because it comes with the loaded cards;
            // only then do the three positions mean something.
            QTRY_VERIFY_WITH_TIMEOUT(c->shown<QPushButton>(QStringLiteral("more")), kSlowMs);
            const QList<QWidget*> cards = list->findChildren<QWidget*>(QStringLiteral("question"));
            QVERIFY(top(list, c->shown<QLineEdit>(QStringLiteral("search"))) < top(list, cards.first()));
            QVERIFY(top(list, cards.last()) < top(list, c->shown<QPushButton>(QStringLiteral("more"))));
        }
        // "Încă" after a failed load asks for the same page again: a search too long for the
        // service fails, then with the field cleared the next 50 questions follow the first 50.
        {
            QWidget* list = c->top<AdminQuestionsScreen>();
            auto* search = c->shown<QLineEdit>(QStringLiteral("search"));
            // Pasting puts the 9000 characters in as one edit. The search isn't started with
            // Enter: the click on the button for more sends the request with the text that stands
            // in the field at that moment.
            QGuiApplication::clipboard()->setText(QString(9000, u'x'));
            clickWidget(search);
            QTest::keySequence(search, QKeySequence::Paste);
            c->click(QStringLiteral("more"));
            QTRY_VERIFY_WITH_TIMEOUT(c->shown<QLabel>(QStringLiteral("listError")) &&
                                         c->shown<QPushButton>(QStringLiteral("more")),
                                     kSlowMs);
            QTest::keySequence(search, QKeySequence::SelectAll);
            QTest::keyClick(search, Qt::Key_Backspace);
            c->click(QStringLiteral("more"));
            // The expected list is page 0 followed directly by page 1. If the failed request had
            // moved the page counter on, the list would continue with page 2 and 50 questions
            // would be skipped.
            const QList<int> expected = questionIds(c->state->api(), 0) + questionIds(c->state->api(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(listedIds(list), expected, kSlowMs);
        }
        clickWidget(questionCard(c->top<AdminQuestionsScreen>(), id));
        QTRY_VERIFY(c->top<AdminQuestionEditScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QPlainTextEdit>(QStringLiteral("optionA")), kSlowMs);
        auto* option = c->shown<QPlainTextEdit>(QStringLiteral("optionA"));
        // Every field shows at least one whole line of its text inside the padding.
        for (const QString& name :
             {QStringLiteral("text"), QStringLiteral("optionA"), QStringLiteral("optionC")}) {
            QVERIFY2(c->shown<QPlainTextEdit>(name)->viewport()->height() >=
                         option->fontMetrics().lineSpacing(),
                     qPrintable(name));
        }
        clickWidget(option);
        // Ctrl+End goes to the end of the whole text; End alone would stop at the end of the line
        // the click landed on, and the addition could fall in the middle of a longer answer.
        QTest::keyClick(option, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(option, QStringLiteral(" (revizuit)"));
        // The expected text is read back from the field, so the test doesn't need to know the
        // option's stored wording.
        const QString typed = option->toPlainText().trimmed();
        clickWords(c->top<AdminQuestionEditScreen>(), QStringLiteral("Salvează"));
        QTRY_VERIFY_WITH_TIMEOUT(c->top<AdminQuestionsScreen>(), kSlowMs);

        QTRY_VERIFY_WITH_TIMEOUT(questionCard(c->top<AdminQuestionsScreen>(), id), kSlowMs);
        clickWidget(questionCard(c->top<AdminQuestionsScreen>(), id));
        // Page and field are checked together, since the editor is on top before the question has
        // loaded. This is a newly opened editor; the earlier `option` pointer belongs to the one
        // that was closed by the save.
        QTRY_VERIFY_WITH_TIMEOUT(c->top<AdminQuestionEditScreen>() &&
                                     c->shown<QPlainTextEdit>(QStringLiteral("optionA")),
                                 kSlowMs);
        QCOMPARE(c->shown<QPlainTextEdit>(QStringLiteral("optionA"))->toPlainText(), typed);
        QVERIFY(c->top<AdminQuestionEditScreen>()->findChild<TopBar*>()->title().endsWith(
            QStringLiteral(" (v2)")));
    }

    void anotherAdministratorSavedFirst() {
        auto c = adminClient(velmora->baseUrl());
        // Uses the second question, because the first one was already changed by the test before.
        // The two tests then don't disturb each other's versions.
        const int id = firstQuestions(c->state->api()).at(1).value(QStringLiteral("id")).toInt();
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Întrebări"));
        QTRY_VERIFY_WITH_TIMEOUT(questionCard(c->top<AdminQuestionsScreen>(), id), kSlowMs);
        clickWidget(questionCard(c->top<AdminQuestionsScreen>(), id));
        // The editor must have finished loading before the other administrator saves. Only then
        // does it hold the older version, which is what makes the later save collide.
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QPlainTextEdit>(QStringLiteral("text")), kSlowMs);

        // Another administrator, on another device, saves the question meanwhile.
        Api other(velmora->baseUrl());
        // A connection of its own with a session of its own, for the same account. This second
        // sign-in needs another authenticator step than the window's, which adminSession takes
        // care of.
        awaitTask(other.acceptTokens(adminSession(other)));
        const QJsonObject loaded = adminQuestion(other, id);
        // The body for saving is flat: the question's own fields, with categories and tags moved
        // in beside them, whereas the loaded answer nests the former. The version just loaded
        // travels along unchanged, and only the text differs.
        QJsonObject body = loaded.value(QStringLiteral("question")).toObject();
        const QString theirs =
            body.value(QStringLiteral("text")).toString() + QStringLiteral(" (altă formulare)");
        body.insert(QStringLiteral("text"), theirs);
        body.insert(QStringLiteral("categories"), loaded.value(QStringLiteral("categories")));
        body.insert(QStringLiteral("tags"), loaded.value(QStringLiteral("tags")));
        awaitTask(other.put(QStringLiteral("/api/admin/questions/") + QString::number(id), body));
        // The new version is read from the service and not computed, so the later check of the
        // title doesn't depend on how many saves came before.
        const int theirVersion = adminQuestion(other, id)
                                     .value(QStringLiteral("question"))
                                     .toObject()
                                     .value(QStringLiteral("version"))
                                     .toInt();

        auto* text = c->shown<QPlainTextEdit>(QStringLiteral("text"));
        clickWidget(text);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(text, QStringLiteral(" (a mea)"));
        const QString mine = text->toPlainText();
        // Two rounds with the same refusal. The first answers the dialog by staying, the second
        // leaves it open, and the line after the loop answers it by loading the new version.
        for (int attempt = 0; attempt < 2; ++attempt) {
            clickWords(c->top<AdminQuestionEditScreen>(), QStringLiteral("Salvează"));
            QTRY_VERIFY_WITH_TIMEOUT(c->dialog<ConfirmDialog>(), kSlowMs);
            QCOMPARE(c->dialog<ConfirmDialog>()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                     QStringLiteral("Modificată de alt administrator"));
            // Only the end of the message is compared, the part that tells the user nothing was
            // saved.
            QVERIFY(c->dialog<ConfirmDialog>()
                        ->findChild<QLabel*>(QStringLiteral("dialogText"))
                        ->text()
                        .endsWith(QStringLiteral("\n\nModificările tale nu s-au salvat.")));
            if (attempt == 0) {
                // Staying keeps the typed text, and the next save meets the same refusal.
                clickWords(c->dialog<ConfirmDialog>(), QStringLiteral("Rămân aici"));
                QTRY_VERIFY(!c->dialog<ConfirmDialog>());
                QCOMPARE(c->shown<QPlainTextEdit>(QStringLiteral("text"))->toPlainText(), mine);
            }
        }
        clickWords(c->dialog<ConfirmDialog>(), QStringLiteral("Încarcă versiunea nouă"));
        // The field was on screen all along with the typed text, so waiting for it to be visible
        // would pass too early. The wait is for its content to become the other administrator's.
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QPlainTextEdit>(QStringLiteral("text")) &&
                                     c->shown<QPlainTextEdit>(QStringLiteral("text"))->toPlainText() ==
                                         theirs,
                                 kSlowMs);
        QVERIFY(c->top<AdminQuestionEditScreen>()->findChild<TopBar*>()->title().endsWith(
            QStringLiteral(" (v") + QString::number(theirVersion) + u')'));
        // Asks the service last: both refused saves must have left the stored text as the other
        // administrator wrote it.
        QCOMPARE(adminQuestion(other, id)
                     .value(QStringLiteral("question"))
                     .toObject()
                     .value(QStringLiteral("text"))
                     .toString(),
                 theirs);
    }
    void roleSwitchesBothWaysAndStays() {
        // The learner signed in on another device: a session and a sign-in in the security log.
        const QJsonObject demoLearner =
            QJsonDocument::fromJson([] {
                QFile file(QStringLiteral(VELMORA_CONTENT_DIR "/demo-accounts.json"));
                file.open(QIODevice::ReadOnly);
                return file.readAll();
            }())
                .object()
                .value(QStringLiteral("learner"))
                .toObject();
        // This sign-in exists only for its traces on the server. The answer is dropped and no
        // window uses it; without it the user's page would have no session to list and to end.
        Api device(velmora->baseUrl());
        awaitTask(device.authPost(
            QStringLiteral("/api/auth/login"),
            QJsonObject{{QStringLiteral("email"), demoLearner.value(QStringLiteral("email"))},
                        {QStringLiteral("password"), demoLearner.value(QStringLiteral("password"))}}));

        auto c = adminClient(velmora->baseUrl());
        const QString learner = QStringLiteral("elev@velmora.test");
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Useri"));
        QTRY_VERIFY(c->top<AdminUsersScreen>());

        // The user's page in words: the security log without codes; without sessions, a sentence
        // that says so.
        {
            QTRY_VERIFY_WITH_TIMEOUT(userCard(c->top<AdminUsersScreen>(), learner), kSlowMs);
            clickWidget(userCard(c->top<AdminUsersScreen>(), learner));
            QTRY_VERIFY(c->top<AdminUserScreen>());
            // The log is filled after the page opens, so one entry is awaited before the titles
            // are read. An underscore in a title would mean that an event's raw code had slipped
            // through.
            QTRY_VERIFY_WITH_TIMEOUT(c->shown<AccountRow>(QStringLiteral("securityEvent")), kSlowMs);
            const QStringList events = rowTitles(c->top<AdminUserScreen>(), QStringLiteral("securityEvent"));
            QVERIFY2(events.contains(QStringLiteral("Autentificare reușită")), qPrintable(events.join(u'|')));
            for (const QString& title : events)
                QVERIFY2(!title.contains(u'_'), qPrintable(title));
            QVERIFY(c->shown<AccountRow>(QStringLiteral("session")));
            QVERIFY(!c->shown<QLabel>(QStringLiteral("noSessions")));
            // From here on the learner's sessions are gone, so the page has to swap the rows for
            // the sentence. The session row was checked before the click, which shows that the
            // sentence appears because of it.
            c->click(QStringLiteral("signOutEverywhere"));
            QTRY_COMPARE_WITH_TIMEOUT(c->notice(), QStringLiteral("Delogat de pe toate dispozitivele."),
                                      kSlowMs);
            QTRY_VERIFY_WITH_TIMEOUT(c->shown<QLabel>(QStringLiteral("noSessions")), kSlowMs);
            QVERIFY(!c->shown<AccountRow>(QStringLiteral("session")));
            QVERIFY(c->shown<QLabel>(QStringLiteral("noSessions"))
                        ->text()
                        .startsWith(QStringLiteral("Nicio sesiune")));
            c->click(QStringLiteral("back"));
            QTRY_VERIFY(c->top<AdminUsersScreen>());
        }
        // The first round gives the role and the second takes it away, so the learner ends as a
        // plain user again. The order matters: each round starts from the state the other one
        // leaves.
        for (const bool admin : {true, false}) {
            QTRY_VERIFY_WITH_TIMEOUT(userCard(c->top<AdminUsersScreen>(), learner), kSlowMs);
            clickWidget(userCard(c->top<AdminUsersScreen>(), learner));
            QTRY_VERIFY(c->top<AdminUserScreen>());
            QTRY_VERIFY_WITH_TIMEOUT(c->shown<QAbstractButton>(QStringLiteral("adminRole")), kSlowMs);
            // `admin` is the state wanted, so the switch must show the opposite first: off in the
            // round that gives the role, on in the round that takes it.
            QCOMPARE(c->shown<QAbstractButton>(QStringLiteral("adminRole"))->isChecked(), !admin);
            // The actions come before the sessions and the log.
            QVERIFY(c->shown<QPushButton>(QStringLiteral("unlock"))
                        ->mapTo(c->top<AdminUserScreen>(), QPoint())
                        .y() <
                    wordsPosition(c->top<AdminUserScreen>(), QStringLiteral("Sesiuni active")).y());
            // The change is asked first; cancelled, nothing changes.
            for (const bool sure : {false, true}) {
                c->click(c->shown<QAbstractButton>(QStringLiteral("adminRole")));
                QTRY_VERIFY(c->dialog<ConfirmDialog>());
                QCOMPARE(
                    c->dialog<ConfirmDialog>()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                    admin ? QStringLiteral("Faci administrator?")
                          : QStringLiteral("Scoți rolul de administrator?"));
                clickWords(c->dialog<ConfirmDialog>(), !sure   ? QStringLiteral("Renunță")
                                                       : admin ? QStringLiteral("Fă administrator")
                                                               : QStringLiteral("Scoate rolul"));
                QTRY_VERIFY(!c->dialog<ConfirmDialog>());
                if (!sure)
                    QCOMPARE(c->shown<QAbstractButton>(QStringLiteral("adminRole"))->isChecked(), !admin);
            }
            QTRY_COMPARE_WITH_TIMEOUT(c->notice(),
                                      admin ? QStringLiteral("E administrator.")
                                            : QStringLiteral("Nu mai e administrator."),
                                      kSlowMs);
            // The switch is looked up again at each try and tested for null first, because it need
            // not be on the page at every moment while the new role is being loaded.
            QTRY_VERIFY_WITH_TIMEOUT(
                c->shown<QAbstractButton>(QStringLiteral("adminRole")) &&
                    c->shown<QAbstractButton>(QStringLiteral("adminRole"))->isChecked() == admin,
                kSlowMs);

            // Reopened from the list, the page shows the stored role.
            c->click(QStringLiteral("back"));
            QTRY_VERIFY(c->top<AdminUsersScreen>());
            // The list must have caught up as well: the card's subtitle begins with the role.
            // Waiting for that before opening the user again keeps the next check from running
            // against an old entry.
            QTRY_VERIFY_WITH_TIMEOUT(
                userCard(c->top<AdminUsersScreen>(), learner) &&
                    userCard(c->top<AdminUsersScreen>(), learner)
                        ->subtitle()
                        .startsWith(admin ? QStringLiteral("ADMIN") : QStringLiteral("USER")),
                kSlowMs);
            clickWidget(userCard(c->top<AdminUsersScreen>(), learner));
            QTRY_VERIFY(c->top<AdminUserScreen>());
            QTRY_VERIFY_WITH_TIMEOUT(c->shown<QAbstractButton>(QStringLiteral("adminRole")), kSlowMs);
            QCOMPARE(c->shown<QAbstractButton>(QStringLiteral("adminRole"))->isChecked(), admin);
            c->click(QStringLiteral("back"));
            QTRY_VERIFY(c->top<AdminUsersScreen>());
        }
    }

    void unsortedQuestionsMoveToAChapter() {
        auto c = adminClient(velmora->baseUrl());
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Întrebări"));
        QTRY_VERIFY(c->top<AdminQuestionsScreen>());
        auto* page = c->top<AdminQuestionsScreen>();
        auto* chapters = page->findChild<QComboBox*>(QStringLiteral("chapterFilter"));
        // The chapters arrive after the page opens. More than one entry in the filter means that
        // they are there, and only then can one of them be chosen.
        QTRY_VERIFY_WITH_TIMEOUT(chapters->count() > 1, kSlowMs);
        chooseInList(chapters, QStringLiteral("De clasificat ("));
        // Cards alone would not do as a sign, since the unfiltered ones may still be there while
        // the filtered request runs. The hidden spinner marks the end of the load.
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChildren<QWidget*>(QStringLiteral("question")).isEmpty() &&
                                     !page->findChild<Spinner*>()->isVisible(),
                                 kSlowMs);
        QList<int> moved;
        // Checks each listed card for the filter's chapter and collects the ids on the way, before
        // a move changes the list. Two of them are enough for the plural wording and for the count
        // in the notice.
        for (QLabel* sub : page->findChildren<QLabel*>(QStringLiteral("questionSubtitle"))) {
            QVERIFY2(sub->text().contains(QStringLiteral(" · De clasificat · ")), qPrintable(sub->text()));
            moved.append(sub->text().section(u' ', 0, 0).mid(1).toInt());
        }
        QVERIFY(moved.size() >= 2);
        moved.resize(2);
        for (int id : moved)
            clickWidget(questionCard(page, id)->findChild<QCheckBox*>(QStringLiteral("select")));
        QTRY_COMPARE(page->findChild<QLabel*>(QStringLiteral("selectionCount"))->text(),
                     QStringLiteral("2 selectate"));

        clickWords(page, QStringLiteral("Mută în capitol"));
        QTRY_VERIFY(c->dialog<ChapterChoiceDialog>());
        QCOMPARE(c->dialog<ChapterChoiceDialog>()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Mută 2 întrebări în capitolul"));
        // The chapter is in sight without scrolling: the window has room for the whole list.
        QPushButton* target = nullptr;
        // Looks for the option by its exact words, so a chapter whose name only begins this way
        // isn't picked. The pointer stays null when no option fits, and that is checked before it
        // is used.
        for (QPushButton* option :
             c->dialog<ChapterChoiceDialog>()->findChildren<QPushButton*>(QStringLiteral("chapterOption")))
            if (option->text() == QStringLiteral("Prim ajutor"))
                target = option;
        QVERIFY(target);
        // visibleRegion is given in the button's own coordinates and leaves out what its parents
        // clip, so a button scrolled out of view wouldn't contain its own centre.
        QVERIFY(target->visibleRegion().contains(target->rect().center()));
        clickWords(c->dialog<ChapterChoiceDialog>(), QStringLiteral("Prim ajutor"));
        QTRY_COMPARE_WITH_TIMEOUT(c->notice(), QStringLiteral("Mutate: 2."), kSlowMs);
        // The fresh load under the same filter no longer lists them, and the selection is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<Spinner*>()->isVisible(), kSlowMs);
        // Looking for absent cards makes sense only once the spinner is gone; before that the old
        // list could still be standing or be half replaced.
        for (int id : moved)
            QVERIFY(!questionCard(page, id));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("selectionBar"))->isVisible());

        chooseInList(chapters, QStringLiteral("Prim ajutor ("));
        for (int id : moved) {
            // No look at the spinner is needed here: the two cards were just shown to be absent,
            // so their appearance can only come from the new filter.
            QTRY_VERIFY_WITH_TIMEOUT(questionCard(page, id), kSlowMs);
            QVERIFY(questionCard(page, id)
                        ->findChild<QLabel*>(QStringLiteral("questionSubtitle"))
                        ->text()
                        .contains(QStringLiteral(" · Prim ajutor · ")));
        }
    }
    // A new question reads top to bottom: the correct answer right under the variants, in sight
    // without scrolling; one-line fields without a scroll handle; saved as typed. Its long text is
    // cut in the list at two lines with an ellipsis.
    void newQuestionReadsTopToBottom() {
        auto c = adminClient(velmora->baseUrl());
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Întrebări"));
        QTRY_VERIFY(c->top<AdminQuestionsScreen>());
        c->click(QStringLiteral("add"));
        QTRY_VERIFY(c->top<AdminQuestionEditScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QPushButton>(QStringLiteral("save")), kSlowMs);
        QWidget* editor = c->top<AdminQuestionEditScreen>();
        // Object names in the order in which they should stand on the page. Each one is compared
        // with its predecessor and must begin strictly lower, so two fields side by side would
        // fail. A failure prints the name of the lower one.
        const QStringList order{
            QStringLiteral("text"),     QStringLiteral("optionA"),     QStringLiteral("optionC"),
            QStringLiteral("correctA"), QStringLiteral("explanation"), QStringLiteral("legalReference"),
            QStringLiteral("chapter"),  QStringLiteral("active"),      QStringLiteral("save")};
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY2(top(editor, c->shown<QWidget>(order.at(i - 1))) <
                         top(editor, c->shown<QWidget>(order.at(i))),
                     qPrintable(order.at(i)));
        for (const QString& name :
             {QStringLiteral("text"), QStringLiteral("optionA"), QStringLiteral("optionB")}) {
            // The fields are still empty here. The scroll bar must be hidden and the viewport must
            // hold one full line, since a field that is too low would show a handle for a single
            // line.
            auto* field = c->shown<QPlainTextEdit>(name);
            QVERIFY2(!field->verticalScrollBar()->isVisible(), qPrintable(name));
            QVERIFY2(field->viewport()->height() >= field->fontMetrics().lineSpacing(), qPrintable(name));
        }

        // Typed keys are plain ASCII.
        const QString text =
            QStringLiteral("Intrebare de proba despre semnalizarea schimbarii directiei de mers "
                           "la iesirea din sensul giratoriu, in localitate si in afara ei, ziua "
                           "si noaptea, pe drum uscat sau umed, cu vizibilitate buna sau redusa, "
                           "cu sau fara remorca, cu sau fara pasageri, cu sau fara marfa, cand "
                           "circulatia e dirijata de un politist sau de semafoare.");
        const QList<std::pair<QString, QString>> typed{{QStringLiteral("text"), text},
                                                       {QStringLiteral("optionA"), QStringLiteral("da")},
                                                       {QStringLiteral("optionB"), QStringLiteral("nu")},
                                                       {QStringLiteral("optionC"), QStringLiteral("uneori")}};
        for (const auto& [name, words] : typed) {
            clickWidget(c->shown<QPlainTextEdit>(name));
            QTest::keyClicks(c->shown<QPlainTextEdit>(name), words);
        }
        auto* correct = c->shown<QPushButton>(QStringLiteral("correctA"));
        QVERIFY(correct->visibleRegion().contains(correct->rect().center()));
        clickWidget(correct);
        QVERIFY(correct->isChecked());
        c->click(QStringLiteral("save"));
        // Returning to the list is the sign that the save went through. The notice is compared as
        // well, because a correct answer that wasn't registered would be reported there.
        QTRY_VERIFY_WITH_TIMEOUT(c->top<AdminQuestionsScreen>(), kSlowMs);
        QVERIFY(c->notice() != QStringLiteral("Alege cel puțin un răspuns corect."));

        const QJsonArray found =
            awaitTask(c->state->api().get(
                          QStringLiteral("/api/admin/questions"),
                          Api::Query{{QStringLiteral("search"), QStringLiteral("Intrebare de proba")}}))
                .toObject()
                .value(QStringLiteral("items"))
                .toArray();
        // The search words must occur in this question alone, also among the demo questions, or
        // the count would not be 1. The stored answer "A" shows that the click on the button
        // reached the service.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toObject().value(QStringLiteral("correctAnswers")).toString(),
                 QStringLiteral("A"));

        QWidget* list = c->top<AdminQuestionsScreen>();
        auto* search = c->shown<QLineEdit>(QStringLiteral("search"));
        clickWidget(search);
        QTest::keyClicks(search, QStringLiteral("Intrebare de proba"));
        QTest::keyClick(search, Qt::Key_Return);
        // The list held other cards before the search, so the test waits for exactly one card and
        // for the end of the load. Only then does the first label found belong to the new
        // question.
        QTRY_VERIFY_WITH_TIMEOUT(listedIds(list).size() == 1 && !list->findChild<Spinner*>()->isVisible(),
                                 kSlowMs);
        auto* title = list->findChild<ClampedLabel*>(QStringLiteral("questionText"));
        QVERIFY(title);
        // linesAt gives the lines as the label breaks them at its present width. The text is long
        // enough to need more than two, so the second must end in an ellipsis.
        const QStringList lines = title->linesAt(title->width());
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().endsWith(u'…'), qPrintable(lines.last()));
        // Room for the two lines drawn, not for a third.
        const int lineSpacing = title->fontMetrics().lineSpacing();
        // With a line spacing of 17 pixels the height may lie between 34 and 50; from 51 on a
        // third line would fit.
        QVERIFY2(title->height() >= 2 * lineSpacing && title->height() < 3 * lineSpacing,
                 qPrintable(QString::number(title->height())));
    }

    // Weights keep every digit through a save; a category is switched off only after a question;
    // the log says both in words.
    void categoryAndWeightsChangesInWords() {
        auto c = adminClient(velmora->baseUrl());
        Api& api = c->state->api();
        const QJsonObject chapter =
            awaitTask(api.get(QStringLiteral("/api/categories/B/chapters"))).toArray().first().toObject();
        const QString chapterId = QString::number(chapter.value(QStringLiteral("id")).toInt());
        // Nine significant digits. Written with Qt's default of six, the number would come back as
        // 1.23457, so a shortening on the way through the field shows up in both the text and the
        // stored value.
        const double weight = 1.23456789;
        awaitTask(
            api.put(QStringLiteral("/api/admin/categories/B/weights"), QJsonObject{{chapterId, weight}}));

        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Categorii și ponderi"));
        QTRY_VERIFY(c->top<AdminCategoriesScreen>());
        // The cards are found by name, and the names are read from the service, so the test works
        // with whatever the demo data calls the category.
        const QString nameB =
            adminCategory(api, QStringLiteral("B")).value(QStringLiteral("name")).toString();
        QTRY_VERIFY_WITH_TIMEOUT(categoryCard(c->top<AdminCategoriesScreen>(), nameB), kSlowMs);
        // The button inside the card leads to the weights. Enter on the card itself opens the
        // category's form instead, which the second half of the test uses.
        clickWidget(categoryCard(c->top<AdminCategoriesScreen>(), nameB)
                        ->findChild<QPushButton*>(QStringLiteral("weights")));
        QTRY_VERIFY(c->top<AdminWeightsScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QLineEdit>(QStringLiteral("weight_") + chapterId), kSlowMs);
        QWidget* weights = c->top<AdminWeightsScreen>();
        auto* field = c->shown<QLineEdit>(QStringLiteral("weight_") + chapterId);
        QCOMPARE(field->text(), QStringLiteral("1.23456789"));
        // The first chapter's line follows the introduction, with no gap between them.
        QLabel* intro = nullptr;
        for (QLabel* label : weights->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Ponderea fiecărui capitol")))
                intro = label;
        QVERIFY(intro);
        // Measures from the bottom edge of the introduction to the top of the first field. With
        // the text at 100, a height of 40 and the field at 160, the gap is 20 and passes; a layout
        // that spread the spare height between the lines would exceed 48.
        QVERIFY2(top(weights, field) - (top(weights, intro) + intro->height()) < 48,
                 qPrintable(QString::number(top(weights, field) - top(weights, intro))));
        // Saved without typing anything, so the value can change only through being shown and read
        // back. QCOMPARE allows doubles a tiny relative difference, far smaller than a lost digit
        // here.
        clickWords(weights, QStringLiteral("Salvează"));
        QTRY_COMPARE_WITH_TIMEOUT(c->notice(), QStringLiteral("Ponderile au fost salvate."), kSlowMs);
        QTRY_VERIFY(c->top<AdminCategoriesScreen>());
        QCOMPARE(awaitTask(api.get(QStringLiteral("/api/admin/categories/B/weights")))
                     .toObject()
                     .value(chapterId)
                     .toDouble(),
                 weight);

        // Category C: switched off only when confirmed, switched on without asking.
        const QString nameC =
            adminCategory(api, QStringLiteral("C")).value(QStringLiteral("name")).toString();
        QVERIFY(adminCategory(api, QStringLiteral("C")).value(QStringLiteral("active")).toBool());
        // Three rounds on one category. Cancelling leaves it on, confirming switches it off, and
        // the empty string stands for the round that switches it on again, where no question is
        // expected. Category C thus ends as it began.
        for (const QString& answer : {QStringLiteral("Renunță"), QStringLiteral("Dezactivează"), QString()}) {
            QTRY_VERIFY_WITH_TIMEOUT(categoryCard(c->top<AdminCategoriesScreen>(), nameC), kSlowMs);
            // Opened from the keyboard, as the card has the focus.
            categoryCard(c->top<AdminCategoriesScreen>(), nameC)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(categoryCard(c->top<AdminCategoriesScreen>(), nameC), Qt::Key_Return);
            QTRY_VERIFY(c->dialog<FormDialog>());
            auto* active = c->dialog<FormDialog>()->findChild<QAbstractButton*>(QStringLiteral("active"));
            QVERIFY(active);
            const bool wasOn = active->isChecked();
            // The expected start follows from the round: on for the two with a question, off for
            // the last. It also shows that the cancelled first round really left the category on,
            // since the second finds it so.
            QCOMPARE(wasOn, !answer.isEmpty());
            clickWidget(active);
            QCOMPARE(active->isChecked(), !wasOn);
            clickWords(c->dialog<FormDialog>(), QStringLiteral("Salvează"));
            if (!answer.isEmpty()) {
                QTRY_VERIFY(c->dialog<ConfirmDialog>());
                QCOMPARE(
                    c->dialog<ConfirmDialog>()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                    QStringLiteral("Dezactivezi categoria C?"));
                clickWords(c->dialog<ConfirmDialog>(), answer);
                QTRY_VERIFY(!c->dialog<ConfirmDialog>());
            }
            // Only the confirmed switch-off ends with the category off. For the cancelled round
            // and the last one `on` is true, so the title must not carry the suffix.
            const bool on = answer != QStringLiteral("Dezactivează");
            // The suffix has to be there exactly when the category is off, hence the comparison
            // with !on. The form must also be closed and the card be back, as the next round
            // starts from the list.
            QTRY_VERIFY_WITH_TIMEOUT(!c->dialog<FormDialog>() &&
                                         categoryCard(c->top<AdminCategoriesScreen>(), nameC) &&
                                         categoryCard(c->top<AdminCategoriesScreen>(), nameC)
                                                 ->title()
                                                 .endsWith(QStringLiteral(" (inactivă)")) == !on,
                                     kSlowMs);
            QCOMPARE(adminCategory(api, QStringLiteral("C")).value(QStringLiteral("active")).toBool(), on);
        }

        c->click(QStringLiteral("back"));
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Jurnalul administrării"));
        QTRY_VERIFY(c->top<AdminAuditScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<AccountRow>(QStringLiteral("auditEntry")), kSlowMs);
        const QStringList log = rowTitles(c->top<AdminAuditScreen>(), QStringLiteral("auditEntry"));
        // The weight appears with the chapter's name and a decimal comma, and with all its digits.
        // The dot seen in the field is for editing only.
        QVERIFY2(log.contains(QStringLiteral("Ponderile categoriei B schimbate: „") +
                              chapter.value(QStringLiteral("name")).toString() +
                              QStringLiteral("”: 1,23456789")),
                 qPrintable(log.join(u'\n')));
        // The newest entry comes first. The last change the test stored was switching category C
        // on, so the top line must call it active. A brace in any title would mean that stored
        // JSON had been printed as it is.
        QVERIFY2(log.first().startsWith(QStringLiteral("Categoria C modificată: „") + nameC +
                                        QStringLiteral("”, activă; ")),
                 qPrintable(log.first()));
        for (const QString& title : log)
            QVERIFY2(!title.contains(u'{'), qPrintable(title));
    }

    // A learner reports the question on screen after its answer is shown: cancelling and a text
    // the service refuses send nothing; then the administrator finds the report with "Cu semnalări"
    // and closes it in the editor.
    void reportedQuestionIsClosedInTheEditor() {
        auto learner = signedInClient(velmora->baseUrl());
        openLearning(learner->navigator()->top(), 1, QStringLiteral("Dispoziții generale și definiții"));
        QTRY_VERIFY_WITH_TIMEOUT(learner->top<LearningScreen>() && !learner->top<LearningScreen>()->busy(),
                                 kSlowMs);
        auto* page = learner->top<LearningScreen>();
        // The id is taken from the step on screen, because the test doesn't choose the question.
        // It is copied into an int and so remains usable after the learner's window is gone.
        const int id = page->steps().at(page->index()).question.id();
        // Nothing to report before the answer is shown.
        QVERIFY(!learner->shown<ReportButton>());
        learner->click(QStringLiteral("variantaA"));
        learner->click(QStringLiteral("verify"));
        QTRY_VERIFY_WITH_TIMEOUT(learner->shown<ReportButton>(), kSlowMs);
        // Busy while each request runs.
        EnabledChanges busy(learner->shown<ReportButton>());

        clickWords(page, QStringLiteral("Semnalează o problemă"));
        answerPrompt(*learner, QStringLiteral("nu trimit"), QStringLiteral("Renunță"));
        // Cancelling must not disable the button even for a moment, which would be the trace of a
        // request.
        QVERIFY(busy.states.isEmpty());
        clickWords(page, QStringLiteral("Semnalează o problemă"));
        // One character more than the 1000 named in the message, so the text is refused at the
        // first length beyond the limit.
        answerPrompt(*learner, QString(1001, u'x'), QStringLiteral("OK"));
        QTRY_COMPARE_WITH_TIMEOUT(learner->notice(),
                                  QStringLiteral("Descrie problema în cel mult 1000 de caractere."), kSlowMs);
        // The refused text did go out: the button was disabled and then enabled again. The wait
        // allows for the notice appearing before the button comes back. The list keeps growing, so
        // the accepted report below is expected to add a second pair.
        QTRY_COMPARE(busy.states, (QList<bool>{false, true}));

        const QString text = QStringLiteral("Varianta B pare corecta dupa noua lege.");
        clickWords(page, QStringLiteral("Semnalează o problemă"));
        answerPrompt(*learner, text, QStringLiteral("OK"));
        QTRY_COMPARE_WITH_TIMEOUT(learner->notice(), QStringLiteral("Mulțumim! Am primit semnalarea."),
                                  kSlowMs);
        QTRY_COMPARE(busy.states, (QList<bool>{false, true, false, true}));
        // Destroys the learner's window before the administrator's is opened; `page` must not be
        // used from here on. init() runs only between tests, so the stored data has to be cleared
        // here by hand before another account signs in.
        learner.reset();
        forgetStoredData();

        auto c = adminClient(velmora->baseUrl());
        openAdministration(*c);
        QTRY_VERIFY(c->top<AdminScreen>());
        clickWords(c->top<AdminScreen>(), QStringLiteral("Întrebări"));
        QTRY_VERIFY(c->top<AdminQuestionsScreen>());
        auto* list = c->top<AdminQuestionsScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(questionCard(list, id), kSlowMs);
        clickWords(list, QStringLiteral("Cu semnalări"));
        // The title counts the questions that match the filter. One is right only because no
        // earlier test leaves a report open on another question. The hidden spinner makes sure
        // that the cards belong to the same load as the title.
        QTRY_VERIFY_WITH_TIMEOUT(!list->findChild<Spinner*>()->isVisible() &&
                                     list->findChild<TopBar*>()->title() == QStringLiteral("Întrebări (1)"),
                                 kSlowMs);
        QVERIFY(questionCard(list, id));
        QVERIFY(questionCard(list, id)
                    ->findChild<QLabel*>(QStringLiteral("questionSubtitle"))
                    ->text()
                    .endsWith(QStringLiteral(" · 1 semnalare")));

        clickWidget(questionCard(list, id));
        QTRY_VERIFY(c->top<AdminQuestionEditScreen>());
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<AccountRow>(QStringLiteral("report")), kSlowMs);
        // The whole list is compared, so the report stands there exactly once and word for word.
        // The cancelled and the refused text must not have left rows of their own.
        QCOMPARE(rowTitles(c->top<AdminQuestionEditScreen>(), QStringLiteral("report")), QStringList{text});
        QVERIFY(c->shown<AccountRow>(QStringLiteral("report"))
                    ->subtitle()
                    .startsWith(QStringLiteral("elev@velmora.test · ")));
        c->click(QStringLiteral("closeReport"));
        QTRY_COMPARE_WITH_TIMEOUT(c->notice(), QStringLiteral("Semnalarea e închisă."), kSlowMs);
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QLabel>(QStringLiteral("noReports")), kSlowMs);
        QVERIFY(!c->shown<AccountRow>(QStringLiteral("report")));
        // Counts the open reports on the service's side, so closing has taken effect there and not
        // only in the editor.
        QCOMPARE(awaitTask(c->state->api().get(QStringLiteral("/api/admin/reports"))).toArray().size(), 0);
    }
};

// Hands the class to the runner shared by the client tests and returns its result as the exit
// code, by which a test run is judged. The generated moc file is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
int main(int argc, char** argv) {
    return runClientTests<TestAdminScreens>(argc, argv);
}

#include "tst_admin_screens.moc"
