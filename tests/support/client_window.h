#pragma once

#include "shell/root_branch.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "ui/navigator.h"

#include <QAbstractButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

// One main window with the application in it, driven like a user would.
struct ClientWindow {
    // The window and the application state on a service; the application is not shown yet, so a
    // test can set the state up first.
    explicit ClientWindow(const QString& baseUrl, QSize size = {1280, 800});
    // The same on a client of the test's own making (a failing keychain, say).
    explicit ClientWindow(std::unique_ptr<Api> api, QSize size = {1280, 800});

    // Shows the application in the window, once.
    void show();

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    AppState* state = nullptr;
    VelmoraApp* app = nullptr;

    Navigator* navigator() const { return app->navigator(); }
    std::optional<RootBranch> branch() const;
    // The notice on screen, or "" when none is.
    QString notice() const;
    template <class T> T* top() const { return qobject_cast<T*>(navigator()->top()); }
    // The first visible widget of that type and name on the top page.
    template <class T> T* shown(const QString& name = {}) const {
        for (T* widget : navigator()->top()->findChildren<T*>(name))
            if (widget->isVisibleTo(navigator()->top()))
                return widget;
        return nullptr;
    }
    // The open dialog of that type.
    template <class D> D* dialog() const {
        for (D* d : window->findChildren<D*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Clicks the middle of a shown, enabled button.
    void click(QAbstractButton* button) const;
    void click(const QString& name) const;
};

// The application shown on a service, not started; C adds a test's own ways to look at it.
template <class C = ClientWindow>
std::unique_ptr<C> openClient(const QString& baseUrl, QSize size = {1280, 800}) {
    auto c = std::make_unique<C>(baseUrl, size);
    c->show();
    return c;
}

// Empties what an earlier test left in the keychain: the session, the trusted device and both
// preferences.
void forgetStoredData();

// Signs the demo learner in with the e-mail and password of the demo accounts.
void signInLearner(AppState& state);

// The demo learner signed in, the home shell shown in category B.
std::unique_ptr<ClientWindow> signedInClient(const QString& baseUrl, QSize size = {1280, 800});
