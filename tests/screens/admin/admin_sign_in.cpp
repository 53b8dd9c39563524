/*
 * Signs the demo administrator in through the service and gives tests a client window already past
 * the sign-in. The account is read from a JSON file; the password request returns a challenge
 * token, and a second request sends that token back with a fresh authenticator code to get the
 * session. The window's state must be started before it takes the session, and the home shell is
 * awaited after a category is chosen.
 */
#include "admin_sign_in.h"

#include "api/api.h"
#include "api/await_task.h"
#include "state/app_state.h"
#include "totp.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

constexpr int kSlowMs = 20000; // password hashing on a busy machine

// The service takes each authenticator step once per account: every sign-in takes the next step
// not used yet, waiting for it when it is still ahead.
QString nextAdminCode(const QString& secret) {
    // Static, so sign-ins in one process share it. With the clock at second 3000 the first call
    // uses step 100, an immediate second call uses 101 without waiting, and a third picks 102 and
    // waits until second 3030.
    static qint64 lastStep = 0;
    qint64 step = QDateTime::currentSecsSinceEpoch() / 30;
    if (step <= lastStep) {
        step = lastStep + 1;
        // The service accepts one step ahead of its clock.
        while (QDateTime::currentSecsSinceEpoch() / 30 < step - 1)
            QTest::qWait(500);
    }
    lastStep = step;
    return totpCode(secret, QDateTime::fromSecsSinceEpoch(step * 30, Qt::UTC));
}

} // namespace

QJsonObject demoAdmin() {
    QFile file(QStringLiteral(VELMORA_CONTENT_DIR "/demo-accounts.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("admin")).toObject();
}

QJsonObject adminSession(Api& api) {
    const QJsonObject admin = demoAdmin();
    const QJsonObject login{{QStringLiteral("email"), admin.value(QStringLiteral("email"))},
                            {QStringLiteral("password"), admin.value(QStringLiteral("password"))}};
    const QJsonObject challenge = awaitTask(api.authPost(QStringLiteral("/api/auth/login"), login));
    const QJsonObject second{
        {QStringLiteral("challengeToken"), challenge.value(QStringLiteral("challengeToken"))},
        {QStringLiteral("method"), QStringLiteral("totp")},
        {QStringLiteral("code"), nextAdminCode(admin.value(QStringLiteral("totpSecret")).toString())}};
    return awaitTask(api.authPost(QStringLiteral("/api/auth/login/2fa"), second));
}

std::unique_ptr<ClientWindow> adminClient(const QString& baseUrl) {
    auto c = openClient(baseUrl);
    awaitTask(c->state->start());
    awaitTask(c->state->loggedInWith(adminSession(c->state->api())));
    c->state->selectCategory(QStringLiteral("B"));
    if (!QTest::qWaitFor([&] { return c->branch() == RootBranch::Shell; }, kSlowMs))
        qFatal("the home shell did not open");
    return c;
}

QWidget* questionCard(QWidget* page, int id) {
    // The separator belongs to the prefix: without it, id 12 would also match the card of question
    // 123.
    const QString start = u'#' + QString::number(id) + QStringLiteral(" · ");
    for (QLabel* sub : page->findChildren<QLabel*>(QStringLiteral("questionSubtitle")))
        if (sub->text().startsWith(start) && sub->isVisibleTo(page))
            return sub->parentWidget();
    return nullptr;
}
