// Drives the real client through sign-in, second step, e-mail gate, category choice, every page of
// the home shell, a whole exam simulation with its result and review, the learning, training, video
// and legislation pages, the account pages and the administration pages against a running
// velmora-server, and saves what the window shows at each step.
#include "api/api.h"
#include "api/chapter.h"
#include "api/json_readers.h"
#include "api/report_requests.h"
#include "screens/account/account_row.h"
#include "screens/account/sessions_screen.h"
#include "screens/account/totp_dialog.h"
#include "screens/admin/admin_question_edit_screen.h"
#include "screens/admin/admin_questions_screen.h"
#include "screens/admin/admin_screen.h"
#include "screens/admin/admin_user_screen.h"
#include "screens/admin/admin_users_screen.h"
#include "screens/auth/two_factor_screen.h"
#include "screens/exam/exam_screen.h"
#include "screens/exam/intrebarile_testului.h"
#include "screens/exam/result_screen.h"
#include "screens/exam/test_launcher.h"
#include "screens/home_shell/home_shell.h"
#include "screens/learning/learning_screen.h"
#include "screens/legislation/lege_capitol_screen.h"
#include "screens/legislation/lege_screen.h"
#include "screens/legislation/pagina_lege_screen.h"
#include "screens/training/training_screen.h"
#include "screens/video_sets/grile_video_screen.h"
#include "shell/root.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "totp.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

struct Options {
    QString baseUrl;
    QJsonObject accounts;
    QDir out;
};

void waitFor(const std::function<bool()>& ready, const char* what, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > timeoutMs)
            throw std::runtime_error(std::string("timed out waiting for ") + what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Lets animations and late layouts settle before a picture is taken.
void settle(int ms = 400) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <typename Task> void run(Task task) {
    bool done = false;
    std::exception_ptr failure;
    [](Task t, bool& d, std::exception_ptr& f) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            f = std::current_exception();
        }
        d = true;
    }(std::move(task), done, failure);
    waitFor([&] { return done; }, "a service request");
    if (failure)
        std::rethrow_exception(failure);
}

void clearStore() {
    SecureStore store;
    for (const char* key :
         {"vl_prod_refresh_token", "vl_prod_trusted_device", "vl_prod_pref_categorie", "vl_prod_pref_tema"})
        run(store.remove(QString::fromLatin1(key)));
}

class Session {
public:
    Session(const Options& options, QSize size, const QString& tema)
        : options_(options)
        , size_(size) {
        run(SecureStore().write(QStringLiteral("vl_prod_pref_tema"), tema));
        window_.resize(size);
        state_ = new AppState(std::make_unique<Api>(options.baseUrl), &window_);
        run(state_->citesteTema());
        app_ = new VelmoraApp(state_, &window_);
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(app_);
        window_.show();
        VelmoraApp::runStart(*state_, app_);
        waitFor([this] { return root()->branch() != RootBranch::Loading; }, "the start sequence");
    }

    AppState& state() { return *state_; }
    Root* root() const { return app_->findChild<Root*>(); }
    Navigator* navigator() const { return app_->navigator(); }

    void waitForBranch(RootBranch branch) {
        try {
            waitFor([&] { return root()->branch() == branch; }, "a root page");
        } catch (...) {
            shoot(QStringLiteral("eroare"));
            throw;
        }
    }

    // Every loader of the top page has its answer.
    void waitLoaded() {
        waitFor([this] { return !shown(QStringLiteral("spinner")); }, "a page's data");
    }

    template <typename W> W* find(const QString& name) {
        W* widget = nullptr;
        waitFor(
            [&] {
                for (W* candidate : navigator()->currentWidget()->findChildren<W*>(name)) {
                    if (candidate->isVisible())
                        widget = candidate;
                }
                return widget != nullptr;
            },
            "a control");
        return widget;
    }

    // A control of that name shown on the top page, if any, without waiting.
    QWidget* shown(const QString& name) const {
        for (QWidget* candidate : navigator()->currentWidget()->findChildren<QWidget*>(name))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
    template <typename Page> void waitForPage(const char* what) {
        waitFor([&] { return qobject_cast<Page*>(navigator()->currentWidget()) != nullptr; }, what);
    }

    void type(const QString& name, const QString& text) { find<QLineEdit>(name)->setText(text); }
    void click(const QString& name) { find<QAbstractButton>(name)->click(); }
    void signIn(const QJsonObject& account) {
        type(QStringLiteral("email"), account.value(QStringLiteral("email")).toString());
        type(QStringLiteral("password"), account.value(QStringLiteral("password")).toString());
        click(QStringLiteral("submit"));
    }

    template <typename D> D* dialog() {
        D* found = nullptr;
        waitFor(
            [&] {
                for (D* candidate : window_.findChildren<D*>())
                    if (candidate->isVisible())
                        found = candidate;
                return found != nullptr;
            },
            "a dialog");
        return found;
    }

    // The window, with an open dialog (a window of its own) drawn centred over it.
    void shoot(const QString& page, QWidget* dialog = nullptr) {
        settle();
        QPixmap picture = window_.grab();
        if (dialog) {
            const QPixmap over = dialog->grab();
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 110));
            const QSizeF overSize = over.deviceIndependentSize();
            painter.drawPixmap(
                QPointF((size_.width() - overSize.width()) / 2, (size_.height() - overSize.height()) / 2),
                over);
        }
        const QString file = options_.out.filePath(
            QStringLiteral("%1-%2x%3.png").arg(page).arg(size_.width()).arg(size_.height()));
        if (!picture.save(file))
            throw std::runtime_error("cannot write " + file.toStdString());
        std::printf("%s\n", qPrintable(file));
    }

private:
    const Options& options_;
    QSize size_;
    QWidget window_;
    AppState* state_ = nullptr;
    VelmoraApp* app_ = nullptr;
};

// A simulation answered "A" throughout: its first page, the first page with a picture, the result
// and the list of its questions.
void walkExam(Session& s, const QString& suffix) {
    startTest(s.navigator()->currentWidget(), QStringLiteral("simulare"));
    s.waitForPage<ExamScreen>("the exam page");
    s.find<QAbstractButton>(QStringLiteral("send"));
    s.shoot(QStringLiteral("examen") + suffix);
    bool pictured = false;
    // The exam page replaces itself with the result when the service ends the exam.
    const auto examShown = [&] { return qobject_cast<ExamScreen*>(s.navigator()->currentWidget()); };
    while (ExamScreen* exam = examShown()) {
        const int k = exam->session().index();
        if (!pictured && s.shown(QStringLiteral("blocPoza"))) {
            s.shoot(QStringLiteral("examen-poza") + suffix);
            pictured = true;
        }
        s.click(QStringLiteral("variantaA"));
        s.click(QStringLiteral("send"));
        waitFor([&] { return examShown() != exam || (exam->session().sent(k) && !exam->session().busy()); },
                "the answer to be judged");
    }
    s.waitForPage<ResultScreen>("the result page");
    s.find<QAbstractButton>(QStringLiteral("reviewButton"));
    s.shoot(QStringLiteral("rezultat") + suffix);
    s.click(QStringLiteral("reviewButton"));
    s.waitForPage<IntrebarileTestului>("the questions of the test");
    s.shoot(QStringLiteral("revizie") + suffix);
    s.navigator()->popToFirst();
}

// The home shell's areas and sub-pages, after the simulation so the figures are not all empty.
void walkAreas(Session& s, const QString& suffix) {
    struct Shot {
        int area;
        const char* sub;
        const char* file;
    };
    static constexpr Shot kShots[] = {{0, nullptr, "pornire"},     {0, "domenii", "domenii"},
                                      {1, nullptr, "teste"},       {1, "capitole", "capitole"},
                                      {2, nullptr, "progres"},     {2, "capitole", "progres-capitole"},
                                      {2, "simulari", "simulari"}, {2, "evolutie", "evolutie"}};
    for (const Shot& shot : kShots) {
        s.state().openTab(shot.area,
                          shot.sub ? std::optional<QString>(QString::fromLatin1(shot.sub)) : std::nullopt);
        settle(100);
        s.waitLoaded();
        s.shoot(QString::fromLatin1(shot.file) + suffix);
    }
    s.state().openTab(0);
}

// A page pushed above the shell, pictured once loaded and then closed.
template <typename Page> void shootPushed(Session& s, Page* page, const QString& file) {
    s.navigator()->push(page);
    s.waitForPage<Page>("a pushed page");
    settle(100);
    s.waitLoaded();
    s.shoot(file);
    s.navigator()->popToFirst();
}

void walkActivities(Session& s, const QString& suffix) {
    QWidget* shell = s.navigator()->currentWidget();
    startTest(shell, QStringLiteral("invatare"));
    s.waitForPage<LearningScreen>("the learning page");
    s.waitLoaded();
    s.find<QAbstractButton>(QStringLiteral("variantaA"));
    s.shoot(QStringLiteral("invatare") + suffix);
    s.navigator()->popToFirst();

    openTraining(s.navigator()->currentWidget());
    s.waitForPage<TrainingScreen>("the training page");
    s.waitLoaded();
    s.find<QAbstractButton>(QStringLiteral("variantaA"));
    s.shoot(QStringLiteral("antrenament") + suffix);
    s.navigator()->popToFirst();

    Navigator* navigator = s.navigator();
    shootPushed(s, new GrileVideoScreen(navigator), QStringLiteral("grile-video") + suffix);
    shootPushed(s, new LegeScreen(navigator), QStringLiteral("legislatie") + suffix);
    shootPushed(s, new PaginaLegeScreen(QStringLiteral("viteza-si-alcoolul"), navigator),
                QStringLiteral("legislatie-tabel") + suffix);
    shootPushed(s,
                new LegeCapitolScreen(QStringLiteral("hg-1391-2006"), QStringLiteral("semnalizarea-rutiera"),
                                      navigator),
                QStringLiteral("legislatie-semne") + suffix);
}

// The administrator's second step with an authenticator code; the service takes each 30-second
// step once, so every sign-in waits for a step not used yet.
QJsonObject administratorSession(Api& api, const QJsonObject& admin) {
    static qint64 lastStep = 0;
    const QJsonObject login{{QStringLiteral("email"), admin.value(QStringLiteral("email"))},
                            {QStringLiteral("password"), admin.value(QStringLiteral("password"))}};
    QJsonObject challenge;
    run([&]() -> QCoro::Task<> {
        challenge = co_await api.authPost(QStringLiteral("/api/auth/login"), login);
    }());
    const qint64 step = std::max(QDateTime::currentSecsSinceEpoch() / 30, lastStep + 1);
    waitFor([&] { return QDateTime::currentSecsSinceEpoch() / 30 >= step - 1; }, "an unused code", 40000);
    lastStep = step;
    const QJsonObject second{
        {QStringLiteral("challengeToken"), challenge.value(QStringLiteral("challengeToken"))},
        {QStringLiteral("method"), QStringLiteral("totp")},
        {QStringLiteral("code"), totpCode(admin.value(QStringLiteral("totpSecret")).toString(),
                                          QDateTime::fromSecsSinceEpoch(step * 30, Qt::UTC))}};
    QJsonObject answer;
    run([&]() -> QCoro::Task<> {
        answer = co_await api.authPost(QStringLiteral("/api/auth/login/2fa"), second);
    }());
    return answer;
}

QJsonValue fetch(Api& api, const QString& path, const Api::Query& query = {}) {
    QJsonValue answer;
    run([&]() -> QCoro::Task<> { answer = co_await api.get(path, query); }());
    return answer;
}

// The hub, the question bank, a question with a learner's open report, the users and one user.
void walkAdministration(Session& s, const QJsonObject& admin, const QString& suffix) {
    run(s.state().loggedInWith(administratorSession(s.state().api(), admin)));
    s.state().selectCategory(QStringLiteral("B"));
    s.waitForBranch(RootBranch::Shell);
    Api& api = s.state().api();
    const QList<QJsonObject> questions = readList(
        fetch(api, QStringLiteral("/api/admin/questions"),
              {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("size"), QStringLiteral("1")}})
            .toObject()
            .value(QLatin1String("items")));
    const int id = readInt(questions.value(0).value(QLatin1String("id")));
    // One open report, whichever walk comes first.
    if (fetch(api, ReportRequests::kOpen).toArray().isEmpty()) {
        const QJsonObject report{
            {QStringLiteral("text"), QStringLiteral("Varianta B pare corectă după modificarea din 2024.")}};
        run([&]() -> QCoro::Task<> { co_await api.post(ReportRequests::send(id), report); }());
    }
    QList<Chapter> chapters;
    for (const QJsonObject& chapter : readList(fetch(api, QStringLiteral("/api/admin/chapters"))))
        chapters.append(Chapter(chapter));
    const QList<QJsonObject> users = readList(
        fetch(api, QStringLiteral("/api/admin/users"), {{QStringLiteral("search"), QStringLiteral("elev@")}})
            .toObject()
            .value(QLatin1String("items")));

    Navigator* navigator = s.navigator();
    shootPushed(s, new AdminScreen(navigator), QStringLiteral("administrare") + suffix);
    shootPushed(s, new AdminQuestionsScreen(navigator), QStringLiteral("admin-intrebari") + suffix);
    shootPushed(s, new AdminQuestionEditScreen(id, chapters, navigator),
                QStringLiteral("admin-intrebare") + suffix);
    shootPushed(s, new AdminUsersScreen(navigator), QStringLiteral("admin-useri") + suffix);
    shootPushed(s, new AdminUserScreen(readInt(users.value(0).value(QLatin1String("id"))), navigator),
                QStringLiteral("admin-user") + suffix);
    run(s.state().logout());
}

void walk(const Options& options, QSize size, const QString& tema, const QString& suffix) {
    clearStore();
    const QJsonObject admin = options.accounts.value(QStringLiteral("admin")).toObject();
    const QJsonObject learner = options.accounts.value(QStringLiteral("learner")).toObject();
    {
        Session s(options, size, tema);
        s.waitForBranch(RootBranch::SignIn);
        s.shoot(QStringLiteral("autentificare") + suffix);

        // The administrator has the authenticator on; the second step is pictured, then left.
        s.signIn(admin);
        waitFor([&] { return qobject_cast<TwoFactorScreen*>(s.navigator()->currentWidget()) != nullptr; },
                "the second step");
        s.shoot(QStringLiteral("doi-pasi") + suffix);
        s.click(QStringLiteral("back"));
        waitFor([&] { return s.navigator()->depth() == 1; }, "the sign-in page");
        waitFor([&] { return s.find<QAbstractButton>(QStringLiteral("submit"))->isEnabled(); }, "the form");

        s.signIn(learner);
        s.waitForBranch(RootBranch::CategoryChoice);
        s.shoot(QStringLiteral("categoria") + suffix);

        s.state().selectCategory(QStringLiteral("B"));
        s.waitForBranch(RootBranch::Shell);
        s.waitLoaded();
        s.shoot(QStringLiteral("acasa") + suffix);
        walkExam(s, suffix);
        walkAreas(s, suffix);
        walkActivities(s, suffix);

        s.state().openTab(3);
        s.find<AccountRow>(QStringLiteral("sessions"));
        s.shoot(QStringLiteral("cont") + suffix);
        // The set-up dialog is pictured and cancelled, so the learner keeps signing in with one step.
        s.find<QCheckBox>(QStringLiteral("authenticator"))->click();
        auto* totp = s.dialog<TotpDialog>();
        s.shoot(QStringLiteral("authenticator") + suffix, totp);
        totp->reject();
        Q_EMIT s.find<AccountRow>(QStringLiteral("sessions"))->activated();
        waitFor([&] { return qobject_cast<SessionsScreen*>(s.navigator()->currentWidget()) != nullptr; },
                "the sessions page");
        s.find<AccountRow>(QStringLiteral("session"));
        s.shoot(QStringLiteral("sesiuni") + suffix);
        run(s.state().logout());
    }
    {
        Session s(options, size, tema);
        s.waitForBranch(RootBranch::SignIn);
        const QString email =
            QStringLiteral("captura-%1x%2%3@velmora.test").arg(size.width()).arg(size.height()).arg(suffix);
        // Built outside the coroutine: GCC 12 miscompiles brace-initialised lists inside one.
        const QJsonObject body{{"email", email},
                               {"password", QStringLiteral("parola-capturilor-%1").arg(size.width())},
                               {"displayName", QStringLiteral("Maria Ionescu")},
                               {"acceptTerms", true}};
        QJsonObject answer;
        run([&]() -> QCoro::Task<> {
            answer = co_await s.state().api().authPost(QStringLiteral("/api/auth/register"), body);
        }());
        run(s.state().loggedInWith(answer));
        s.waitForBranch(RootBranch::EmailGate);
        s.shoot(QStringLiteral("confirmare-email") + suffix);
        run(s.state().logout());
    }
    {
        Session s(options, size, tema);
        s.waitForBranch(RootBranch::SignIn);
        walkAdministration(s, admin, suffix);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("base"), QStringLiteral("Service address."), QStringLiteral("url")});
    parser.addOption(
        {QStringLiteral("accounts"), QStringLiteral("Demo accounts file."), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir")});
    parser.process(app);

    QFile accounts(parser.value(QStringLiteral("accounts")));
    if (!accounts.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the demo accounts file\n");
        return 1;
    }
    Options options{parser.value(QStringLiteral("base")),
                    QJsonDocument::fromJson(accounts.readAll()).object(),
                    QDir(parser.value(QStringLiteral("out")))};
    options.out.mkpath(QStringLiteral("."));

    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    Theme::loadFonts();
    try {
        for (const QSize size : {QSize(1280, 800), QSize(800, 900)})
            walk(options, size, AppState::kTemaIntunecat, {});
        walk(options, QSize(1280, 800), AppState::kTemaLuminos, QStringLiteral("-luminos"));
        walk(options, QSize(1280, 800), AppState::kTemaMixt, QStringLiteral("-mixt"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
