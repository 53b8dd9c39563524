#include "exam_client.h"

#include "api/await_task.h"
#include "state/root.h"
#include "state/root_branch.h"

#include <QVBoxLayout>
#include <sqlite3.h>

void ExamClient::click(QAbstractButton* button) const {
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

std::unique_ptr<ExamClient> openClient(const QString& baseUrl, QSize size) {
    auto c = std::make_unique<ExamClient>();
    c->window->resize(size);
    c->state = new AppState(std::make_unique<Api>(baseUrl), c->window.get());
    c->app = new VelmoraApp(c->state, c->window.get());
    auto* layout = new QVBoxLayout(c->window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(c->app);
    c->window->show();
    if (!QTest::qWaitForWindowExposed(c->window.get()))
        qFatal("the test window was not shown");
    return c;
}

std::unique_ptr<ExamClient> signedInClient(const QString& baseUrl, QSize size) {
    auto c = openClient(baseUrl, size);
    AppState& state = *c->state;
    awaitTask(state.start());
    QJsonObject login;
    login.insert(QStringLiteral("email"), QStringLiteral("elev@velmora.test"));
    login.insert(QStringLiteral("password"), QStringLiteral("Invat-Zilnic-2025"));
    awaitTask(state.loggedInWith(awaitTask(state.api().authPost(QStringLiteral("/api/auth/login"), login))));
    state.selectCategory(QStringLiteral("B"));
    if (!QTest::qWaitFor([&] { return c->app->findChild<Root*>()->branch() == RootBranch::Shell; }))
        qFatal("the home shell did not open");
    return c;
}

QHash<int, QString> correctAnswers(const QString& dataDir) {
    QHash<int, QString> out;
    sqlite3* db = nullptr;
    const QByteArray path = (dataDir + QStringLiteral("/velmora.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open the service's database: %s", sqlite3_errmsg(db));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, correct_answers FROM questions", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        out.insert(sqlite3_column_int(statement, 0),
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

QString wrongAnswer(const QString& correct) {
    for (const QString& letters : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        if (letters != correct)
            return letters;
    return QStringLiteral("AB");
}
