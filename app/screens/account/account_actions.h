#pragma once

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;

// What the account page does with the service: one flow per control of the page, one at a time.
// The page owns it; notices and dialogs show on the page.
class AccountActions : public QObject {
    Q_OBJECT

public:
    explicit AccountActions(QWidget* screen);

    bool running() const { return running_; }
    // Runs the flow unless one is running already, so a second tap starts nothing. A failure is
    // shown on the page.
    void start(std::function<QCoro::Task<>()> flow);

    QCoro::Task<> changeName();
    QCoro::Task<> resendConfirmation();
    QCoro::Task<> changeEmail();
    QCoro::Task<> changePassword();
    QCoro::Task<> exportData();
    QCoro::Task<> deleteAccount();
    QCoro::Task<> openAdministration();
    QCoro::Task<> enableEmailCode();
    QCoro::Task<> setUpAuthenticator();
    // method: "email" or "totp".
    QCoro::Task<> disableMethod(QString method);
    QCoro::Task<> newBackupCodes();
    QCoro::Task<> signOut(bool everywhere);

Q_SIGNALS:
    void runningChanged(bool running);

private:
    // What the confirmation step collects before a second-step method is turned off.
    struct Confirmation {
        QJsonValue password; // null when the account has no password
        QString code;
    };

    AppState& state() const;
    QCoro::Task<> run(std::function<QCoro::Task<>()> flow);
    void setRunning(bool running);
    QCoro::Task<std::optional<Confirmation>> confirmationStep();
    QCoro::Task<> showBackupCodes(QStringList codes);

    QPointer<QWidget> screen_;
    bool running_ = false;
};
