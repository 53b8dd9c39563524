/*
 * Runs the client against a demo server and checks that text containing markup is displayed
 * literally on both administrator and learner screens. Setup stores the marked texts through the
 * API, first as administrator, then as learner, because the learner's report needs the question id
 * found in the administrator's step. Each data row then names a screen and the words to look for
 * there: clientFor supplies a window on the home shell, open clicks its way to the screen, and
 * carriers scans the visible widgets. The window is shared between cases and replaced only when
 * the account kind changes, so a case must leave it in a state from which the next one can get
 * back to the home shell.
 */
#include "admin_sign_in.h"
#include "api/api.h"
#include "api/await_task.h"
#include "api/report_requests.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/confirm_dialog.h"
#include "screens/account/account_row.h"
#include "screens/account/account_screen.h"
#include "screens/account/sessions_screen.h"
#include "screens/admin/admin_audit_screen.h"
#include "screens/admin/admin_chapters_screen.h"
#include "screens/admin/admin_question_edit_screen.h"
#include "screens/admin/admin_questions_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/admin/admin_tags_screen.h"
#include "screens/admin/admin_user_screen.h"
#include "screens/admin/admin_users_screen.h"
#include "screens/chapters/capitole_screen.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/meniu_lateral.h"
#include "server_process.h"
#include "state/app_state.h"
#include "user_input.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kSlowMs = 20000; // password hashing on a busy machine

// Used both to sign the learner in and to find the learner's row in the users list, whose title is
// expected to start with it.
const QString kLearnerEmail = QStringLiteral("elev@velmora.test");

// What learners and administrators type, with markup a rich-text label would act on: a bold word,
// then a picture from the disk (on Windows a file://host/share picture reaches out to a share).
QString withPicture(const QString& words) {
    return words + QStringLiteral("<img src=\"file:///tmp/velmora-probe.png\">");
}
// The constants leave the picture out and withPicture adds it only when the text is sent. The
// stored name is therefore "<b>Ana</b><img ...>", and a search for "<b>Ana</b>" still finds it as
// a substring.
const QString kName = QStringLiteral("<b>Ana</b>");
const QString kDevice = QStringLiteral("<i>Laptop</i>");
const QString kReport = QStringLiteral("<b>Varianta</b> greșită");
const QString kChapter = QStringLiteral("<b>Capitolul</b> marcat");
const QString kTag = QStringLiteral("<u>Eticheta</u> marcată");
const QString kQuestion = QStringLiteral("<b>Întrebarea</b> marcată");

// The order matters: forAdministrator compares against Home, so administrator screens must stand
// before Home and learner screens from Home onwards.
enum class Screen {
    AdminUsers,
    AdminUser,
    AdminChapters,
    ChapterDeletion,
    AdminTags,
    AdminQuestions,
    QuestionEditor,
    AdminAudit,
    Home,
    Account,
    Sessions,
    Chapters,
};

bool forAdministrator(Screen screen) {
    return screen < Screen::Home;
}

// How many visible labels and tooltips carry the words, and what those that read them as markup show.
struct Carriers {
    // Counts misread carriers as well as correct ones, so a screen that shows the words only as
    // markup still counts as having them.
    int count = 0;
    QStringList misread;
};

// Looks at the descendants of root, not at root itself. A label is checked twice, once for its
// text in its own format and once for its tooltip.
Carriers carriers(QWidget* root, const QString& words) {
    Carriers out;
    const auto check = [&](const QString& what, const QString& text, Qt::TextFormat format) {
        const QString shown = shownText(text, format);
        // Both forms are compared because either alone would miss a case. Raw "<b>Ana</b>" read as
        // markup shows just "Ana", so only the raw text matches; an escaped
        // "&lt;b&gt;Ana&lt;/b&gt;" matches only in what it shows.
        if (!text.contains(words) && !shown.contains(words))
            return;
        ++out.count;
        // With "<b>Ana</b>" as the words, a plain label shows them whole and passes, while a rich
        // one shows "Ana" and is recorded here with both versions for the failure message.
        if (!shown.contains(words))
            out.misread.append(what + QStringLiteral(" shows \"") + shown + QStringLiteral("\" for \"") +
                               text + u'"');
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Pages that are hidden remain children of the window; without this check their labels
        // would count for the screen under test.
        if (!widget->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            check(QStringLiteral("label ") + label->objectName(), label->text(), label->textFormat());
        // A tooltip is read as markup whenever it looks like markup.
        check(QStringLiteral("tooltip of ") + widget->objectName(), widget->toolTip(), Qt::AutoText);
    }
    return out;
}

ElementMeniu* menuEntry(const ClientWindow& c, const QString& label) {
    return c.window->findChild<MeniuLateral*>()->entry(label);
}

void openAdministration(const ClientWindow& c, const QString& entry) {
    c.click(menuEntry(c, QStringLiteral("Administrare")));
    QTRY_VERIFY(c.top<AdminScreen>());
    clickWords(c.top<AdminScreen>(), entry);
}

// Returns null when no row matches, which lets callers poll it while the list is still loading.
// Matching on the start of the title allows for the picture markup that follows the words in
// stored text.
AccountRow* rowStartingWith(QWidget* page, const QString& name, const QString& start) {
    for (AccountRow* row : page->findChildren<AccountRow*>(name))
        if (row->title().startsWith(start) && row->isVisibleTo(page))
            return row;
    return nullptr;
}

// Works on its own copy and replaces the one key, so the other fields of a fetched record go back
// unchanged in the PUT.
QJsonObject changed(QJsonObject object, const QString& key, const QString& value) {
    object.insert(key, value);
    return object;
}

} // namespace

// Lets Screen be a test data column, as addColumn and QFETCH need a registered type. The macro has
// to stand outside the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(Screen)

// What one user types reaches other users' screens, the administrator's above all: every label and
// tooltip that shows it shows it as written, never as markup.
class TestServiceText : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerProcess> velmora;
    // One window at a time, the administrator's first: each administrator sign-in takes an
    // authenticator step of its own.
    std::unique_ptr<ClientWindow> client;
    // Tells which kind of account the current client belongs to; it means something only while
    // client is set.
    bool adminSignedIn = false;
    // Set by administratorTypes, then read by learnerTypes for the report and by open to find the
    // question's card.
    int questionId = 0;

    ClientWindow& clientFor(Screen screen) {
        const bool admin = forAdministrator(screen);
        if (!client || admin != adminSignedIn) {
            // The old window is destroyed before the stored data is cleared, and both happen
            // before the next sign-in, so two windows never exist together.
            client.reset();
            forgetStoredData();
            client = admin ? adminClient(velmora->baseUrl()) : signedInClient(velmora->baseUrl());
            adminSignedIn = admin;
        }
        // Every case starts on the home shell.
        if (client->navigator()->count() > 1)
            client->click(QStringLiteral("actionHome"));
        // A count of one means that only the home shell is left. The QVERIFY macros return without
        // a value and cannot be used in a function that returns a reference, so a timeout ends the
        // whole run through qFatal.
        if (!QTest::qWaitFor([this] { return client->navigator()->count() == 1; }))
            qFatal("the home shell did not come back");
        return *client;
    }

    // The learner: a name, a second session from a named device and a report on the question.
    void learnerTypes() {
        Api learner(velmora->baseUrl());
        // This sign-in is what gives the server a session carrying the marked device name, which
        // the user page and sessions cases look for.
        const QJsonObject session =
            awaitTask(
                learner.post(QStringLiteral("/api/auth/login"),
                             QJsonObject{{QStringLiteral("email"), kLearnerEmail},
                                         {QStringLiteral("password"), QStringLiteral("Invat-Zilnic-2025")},
                                         {QStringLiteral("deviceName"), withPicture(kDevice)},
                                         {QStringLiteral("deviceType"), QStringLiteral("windows")}}))
                .toObject();
        awaitTask(learner.acceptTokens(session));
        awaitTask(learner.patch(QStringLiteral("/api/auth/me"),
                                QJsonObject{{QStringLiteral("displayName"), withPicture(kName)}}));
        // Needs questionId, so administratorTypes must have run before.
        awaitTask(learner.post(ReportRequests::send(questionId),
                               QJsonObject{{QStringLiteral("text"), withPicture(kReport)}}));
        forgetStoredData();
    }

    // The administrator: the first question's text and chapter, and a new tag.
    void administratorTypes(Api& api) {
        // Relies on the demo data holding at least one question, since first() is taken without
        // checking for an empty list.
        const QJsonObject first =
            awaitTask(api.get(QStringLiteral("/api/admin/questions"),
                              Api::Query{{QStringLiteral("page"), QStringLiteral("0")},
                                         {QStringLiteral("size"), QStringLiteral("50")}}))
                .toObject()
                .value(QStringLiteral("items"))
                .toArray()
                .first()
                .toObject();
        questionId = first.value(QStringLiteral("id")).toInt();
        const int chapterId = first.value(QStringLiteral("chapterId")).toInt();
        // Renames the chapter that the chosen question belongs to, not just any chapter, so the
        // questions list has both marked texts to show: the question's and its chapter's.
        for (const QJsonValue chapter : awaitTask(api.get(QStringLiteral("/api/admin/chapters"))).toArray())
            if (chapter.toObject().value(QStringLiteral("id")).toInt() == chapterId)
                awaitTask(
                    api.put(QStringLiteral("/api/admin/chapters/") + QString::number(chapterId),
                            changed(chapter.toObject(), QStringLiteral("name"), withPicture(kChapter))));
        awaitTask(api.post(QStringLiteral("/api/admin/tags"),
                           QJsonObject{{QStringLiteral("code"), QStringLiteral("marcaj")},
                                       {QStringLiteral("name"), withPicture(kTag)}}));
        const QJsonObject edited =
            awaitTask(api.get(QStringLiteral("/api/admin/questions/") + QString::number(questionId)))
                .toObject();
        // The reply keeps the question, its categories and its tags side by side, while the PUT
        // body is the question's own fields with the two lists added. They are copied over
        // unchanged so that only the text differs.
        QJsonObject body = changed(edited.value(QStringLiteral("question")).toObject(),
                                   QStringLiteral("text"), withPicture(kQuestion));
        body.insert(QStringLiteral("categories"), edited.value(QStringLiteral("categories")));
        body.insert(QStringLiteral("tags"), edited.value(QStringLiteral("tags")));
        awaitTask(api.put(QStringLiteral("/api/admin/questions/") + QString::number(questionId), body));
    }

    // Opens the screen as its user would, from the home shell.
    void open(ClientWindow& c, Screen screen) {
        // Expects the home shell to be in front, as clientFor leaves it. Most cases wait only for
        // the screen itself to appear; the test waits for its content afterwards.
        switch (screen) {
        case Screen::AdminUsers:
            openAdministration(c, QStringLiteral("Useri"));
            QTRY_VERIFY(c.top<AdminUsersScreen>());
            return;
        case Screen::AdminUser:
            openAdministration(c, QStringLiteral("Useri"));
            // Waits for the learner's row as well as the screen, because the next line clicks that
            // row and needs it to exist.
            QTRY_VERIFY_WITH_TIMEOUT(
                c.top<AdminUsersScreen>() &&
                    rowStartingWith(c.top<AdminUsersScreen>(), QStringLiteral("user"), kLearnerEmail),
                kSlowMs);
            clickWidget(rowStartingWith(c.top<AdminUsersScreen>(), QStringLiteral("user"), kLearnerEmail));
            QTRY_VERIFY(c.top<AdminUserScreen>());
            return;
        case Screen::AdminChapters:
            openAdministration(c, QStringLiteral("Capitole"));
            QTRY_VERIFY(c.top<AdminChaptersScreen>());
            return;
        case Screen::ChapterDeletion: {
            openAdministration(c, QStringLiteral("Capitole"));
            QTRY_VERIFY(c.top<AdminChaptersScreen>());
            AccountRow* card = nullptr;
            // The macro evaluates its expression repeatedly until it is true, so the assignment
            // inside it leaves card pointing at the row that ended the wait.
            QTRY_VERIFY_WITH_TIMEOUT(
                (card = rowStartingWith(c.top<AdminChaptersScreen>(), QStringLiteral("chapter"), kChapter)),
                kSlowMs);
            clickWidget(card->findChild<QToolButton*>(QStringLiteral("delete")));
            QTRY_VERIFY(c.dialog<ConfirmDialog>());
            return;
        }
        case Screen::AdminTags:
            openAdministration(c, QStringLiteral("Etichete"));
            QTRY_VERIFY(c.top<AdminTagsScreen>());
            return;
        case Screen::AdminQuestions:
            openAdministration(c, QStringLiteral("Întrebări"));
            QTRY_VERIFY(c.top<AdminQuestionsScreen>());
            return;
        case Screen::QuestionEditor:
            openAdministration(c, QStringLiteral("Întrebări"));
            QTRY_VERIFY_WITH_TIMEOUT(c.top<AdminQuestionsScreen>() &&
                                         questionCard(c.top<AdminQuestionsScreen>(), questionId),
                                     kSlowMs);
            clickWidget(questionCard(c.top<AdminQuestionsScreen>(), questionId));
            QTRY_VERIFY(c.top<AdminQuestionEditScreen>());
            return;
        case Screen::AdminAudit:
            openAdministration(c, QStringLiteral("Jurnalul administrării"));
            QTRY_VERIFY(c.top<AdminAuditScreen>());
            return;
        case Screen::Home:
            return;
        case Screen::Account:
            c.click(menuEntry(c, QStringLiteral("Cont")));
            // Tests visibility as well as existence, because findChild also returns a page that is
            // present but hidden.
            QTRY_VERIFY(c.window->findChild<AccountScreen*>() &&
                        c.window->findChild<AccountScreen*>()->isVisible());
            return;
        case Screen::Sessions:
            c.click(menuEntry(c, QStringLiteral("Cont")));
            QTRY_VERIFY(c.window->findChild<AccountScreen*>() &&
                        c.window->findChild<AccountScreen*>()->isVisible());
            clickWords(c.window->findChild<AccountScreen*>(), QStringLiteral("Sesiuni active"));
            QTRY_VERIFY(c.top<SessionsScreen>());
            return;
        case Screen::Chapters:
            c.click(menuEntry(c, QStringLiteral("Pe capitole")));
            QTRY_VERIFY(c.window->findChild<CapitoleScreen*>() &&
                        c.window->findChild<CapitoleScreen*>()->isVisible());
            return;
        }
    }

private Q_SLOTS:
    void initTestCase() {
        velmora = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")});
        forgetStoredData();
        // This window provides the API for administratorTypes and then serves the administrator
        // cases, which saves a second administrator sign-in.
        client = adminClient(velmora->baseUrl());
        adminSignedIn = true;
        administratorTypes(client->state->api());
        learnerTypes();
    }

    // Closes the window while the server is still running, as velmora lives until the test object
    // is destroyed.
    void cleanupTestCase() { client.reset(); }

    // Administrator rows come first, so clientFor changes accounts just once in a full run, at the
    // "home page and side menu" row.
    void typedTextShowsAsWritten_data() {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("words");
        QTest::newRow("display name, users list") << Screen::AdminUsers << kName;
        QTest::newRow("display name, user page") << Screen::AdminUser << kName;
        QTest::newRow("device name, user page") << Screen::AdminUser << kDevice;
        QTest::newRow("chapter, chapters list") << Screen::AdminChapters << kChapter;
        QTest::newRow("chapter, its deletion") << Screen::ChapterDeletion << kChapter;
        QTest::newRow("tag, tags list") << Screen::AdminTags << kTag;
        QTest::newRow("question, questions list") << Screen::AdminQuestions << kQuestion;
        QTest::newRow("chapter, questions list") << Screen::AdminQuestions << kChapter;
        QTest::newRow("report, question editor") << Screen::QuestionEditor << kReport;
        QTest::newRow("chapter, administration log") << Screen::AdminAudit << kChapter;
        QTest::newRow("display name, home page and side menu") << Screen::Home << kName;
        QTest::newRow("display name, account") << Screen::Account << kName;
        QTest::newRow("device name, sessions") << Screen::Sessions << kDevice;
        QTest::newRow("chapter, learner's chapters") << Screen::Chapters << kChapter;
    }

    void typedTextShowsAsWritten() {
        QFETCH(Screen, screen);
        QFETCH(QString, words);
        ClientWindow& c = clientFor(screen);
        open(c, screen);
        // Requires at least one carrier, otherwise a screen that has not loaded yet, or never
        // shows the words, would pass with nothing misread.
        QTRY_VERIFY_WITH_TIMEOUT(carriers(c.window.get(), words).count > 0, kSlowMs);
        const Carriers found = carriers(c.window.get(), words);
        // Cancels the deletion before the check below, since QVERIFY2 leaves the function on
        // failure and the dialog would stay open in the shared window. Cancelling also keeps the
        // chapter for the later cases that look for its name.
        if (auto* dialog = c.dialog<ConfirmDialog>())
            clickWords(dialog, QStringLiteral("Renunță"));
        QVERIFY2(found.misread.isEmpty(), qPrintable(found.misread.join(u'\n')));
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestServiceText>(argc, argv);
}

#include "tst_service_text.moc"
