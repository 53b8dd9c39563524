#pragma once

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class Account;
class AccountRow;
class ContentPage;
class QVBoxLayout;

// The "Cont" tab: the signed-in account and every operation on it. It keeps no state of its own
// and is rebuilt from the account whenever the application state changes.
class AccountScreen : public QWidget {
    Q_OBJECT

public:
    explicit AccountScreen(QWidget* parent = nullptr);

private:
    // What the confirmation step collects before a second-step method is turned off.
    struct Confirmation {
        QJsonValue password; // null when the account has no password
        QString code;
    };

    void refresh();
    void build(const Account& account);
    void addHeader(const Account& account);
    void addAdminCard(const Account& account);
    void addSecurity(const Account& account);
    void addTwoFactor(const Account& account);
    void addDevices();
    void addMyData();
    void addSignOut();
    // Names the row for tests, runs onTap when it is activated (a click on its words included) and
    // adds it to the page, on while `allowed` and no flow runs.
    void addRow(AccountRow* row, const QString& name, const std::function<void()>& onTap,
                bool allowed = true);
    // A control that starts a flow: on while no flow runs and the account allows it.
    void addControl(QWidget* control, bool allowed = true);
    void setBusy(bool busy);
    // Runs the flow unless one is running already, so a second tap starts nothing.
    void startFlow(std::function<QCoro::Task<>()> flow);
    // The tap of a control that starts one of the flows below.
    std::function<void()> tap(QCoro::Task<> (AccountScreen::*flow)());
    QCoro::Task<> runFlow(std::function<QCoro::Task<>()> flow);

    // Sends the request and reloads the account; the answer, or nothing after a failure (shown).
    QCoro::Task<std::optional<QJsonValue>> requestAndReload(std::function<QCoro::Task<QJsonValue>()> request);
    // The same, then the message when there is one.
    QCoro::Task<> accountAction(std::function<QCoro::Task<QJsonValue>()> request, QString message);

    QCoro::Task<> changeName();
    QCoro::Task<> resendConfirmation();
    QCoro::Task<> changeEmail();
    QCoro::Task<> changePassword();
    QCoro::Task<> exportData();
    QCoro::Task<> deleteAccount();
    QCoro::Task<> openAdministration();

    QCoro::Task<std::optional<Confirmation>> confirmationStep();
    QCoro::Task<> enableEmailCode();
    QCoro::Task<> setUpAuthenticator();
    QCoro::Task<> disableMethod(QString method);
    QCoro::Task<> newBackupCodes();
    QCoro::Task<> showBackupCodes(QStringList codes);

    ContentPage* content_ = nullptr;
    bool busy_ = false;
    QList<std::pair<QPointer<QWidget>, bool>> controls_;
};
