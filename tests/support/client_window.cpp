#include "client_window.h"

#include "api/await_task.h"
#include "platform/secure_store.h"
#include "shell/root.h"
#include "ui/notices.h"

#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>

ClientWindow::ClientWindow(const QString& baseUrl, QSize size)
    : ClientWindow(std::make_unique<Api>(baseUrl), size) {}

ClientWindow::ClientWindow(std::unique_ptr<Api> api, QSize size) {
    window->resize(size);
    state = new AppState(std::move(api), window.get());
}

void ClientWindow::show() {
    app = new VelmoraApp(state, window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(app);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the test window was not shown");
}

std::optional<RootBranch> ClientWindow::branch() const {
    return app->findChild<Root*>()->branch();
}

QString ClientWindow::notice() const {
    return app->notices()->isVisible() ? app->notices()->text() : QString();
}

void ClientWindow::click(QAbstractButton* button) const {
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

void ClientWindow::click(const QString& name) const {
    auto* button = shown<QAbstractButton>(name);
    QVERIFY2(button, qPrintable(name));
    click(button);
}

void forgetStoredData() {
    SecureStore keychain;
    for (const char* key :
         {"vl_prod_refresh_token", "vl_prod_trusted_device", "vl_prod_pref_categorie", "vl_prod_pref_tema"})
        awaitTask(keychain.remove(QString::fromLatin1(key)));
}

void signInLearner(AppState& state) {
    const QJsonObject login{{QStringLiteral("email"), QStringLiteral("elev@velmora.test")},
                            {QStringLiteral("password"), QStringLiteral("Invat-Zilnic-2025")}};
    awaitTask(state.loggedInWith(awaitTask(state.api().authPost(QStringLiteral("/api/auth/login"), login))));
}

std::unique_ptr<ClientWindow> signedInClient(const QString& baseUrl, QSize size) {
    auto c = openClient(baseUrl, size);
    awaitTask(c->state->start());
    signInLearner(*c->state);
    c->state->selectCategory(QStringLiteral("B"));
    if (!QTest::qWaitFor([&] { return c->branch() == RootBranch::Shell; }))
        qFatal("the home shell did not open");
    return c;
}
