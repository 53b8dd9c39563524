#pragma once

#include "api/account.h"
#include "api/api.h"
#include "api/category.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

// The one application state: service client, signed-in account, categories and the chosen one,
// theme mode and the home shell's navigation request. Emits changed() after every change.
class AppState : public QObject {
    Q_OBJECT

public:
    static inline const QString kTemaIntunecat = QStringLiteral("intunecat");
    static inline const QString kTemaMixt = QStringLiteral("mixt");
    static inline const QString kTemaLuminos = QStringLiteral("luminos");

    // Takes the client to use; without one it makes the production client.
    explicit AppState(std::unique_ptr<Api> api = nullptr, QObject* parent = nullptr);
    ~AppState() override;

    Api& api() const { return *api_; }

    bool loading = true;
    std::optional<QString> startError;
    std::optional<Account> account;
    QList<Category> categories;
    QString categoryCode = QStringLiteral("B");
    bool categoryChosen = false;
    int tab = 0;
    std::optional<QString> tabSub;
    int tabSerial = 0;
    int dataVersion = 0;
    QString tema = kTemaIntunecat;

    QCoro::Task<> start();
    // The start sequence is about to run again: the root shows its progress indicator meanwhile.
    void restartLoading();
    QCoro::Task<> loadCategories();
    std::optional<Category> currentCategory() const;
    void selectCategory(const QString& code);
    QCoro::Task<> loadAccount();
    QCoro::Task<> loggedInWith(QJsonObject answer);
    QCoro::Task<> logout(bool all = false);
    void openTab(int area, std::optional<QString> sub = std::nullopt);
    void bump();
    void comutaTema();
    QCoro::Task<> citesteTema();
    // Normalises a stored theme mode: unknown or missing values give "intunecat".
    static QString din(const std::optional<QString>& value);

    // Once asked for in a run (the guest test's offer to create an account), every later sign-in
    // screen of that run opens in registration mode.
    bool wantsRegister() const { return wantsRegister_; }
    void askToRegister() { wantsRegister_ = true; }
    // A new account was just created: the home shell welcomes it once.
    void markJustRegistered() { justRegistered_ = true; }
    bool takeJustRegistered() { return std::exchange(justRegistered_, false); }

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    // A sign-in succeeded but the secure store refused its tokens: the session lasts this run only.
    void sessionNotRemembered();

private:
    void loggedOut();

    std::unique_ptr<Api> api_;
    bool wantsRegister_ = false;
    bool justRegistered_ = false;
};
