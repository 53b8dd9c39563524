#pragma once

#include "state/app_state.h"
#include "state/navigator.h"
#include "state/notices.h"
#include "state/velmora_app.h"

#include <QAbstractButton>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTest>
#include <memory>

// One main window with the application in it, driven like a user would.
struct ExamClient {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    AppState* state = nullptr;
    VelmoraApp* app = nullptr;

    Navigator* navigator() const { return app->navigator(); }
    QString notice() const { return app->notices()->isVisible() ? app->notices()->text() : QString(); }
    template <class T> T* top() const { return qobject_cast<T*>(navigator()->top()); }
    // The first visible widget of that type and name on the top page.
    template <class T> T* shown(const QString& name = {}) const {
        for (T* widget : navigator()->top()->findChildren<T*>(name))
            if (widget->isVisibleTo(navigator()->top()))
                return widget;
        return nullptr;
    }
    void click(QAbstractButton* button) const;
    void click(const QString& name) const { click(shown<QAbstractButton>(name)); }
};

// The application shown on a service, not started.
std::unique_ptr<ExamClient> openClient(const QString& baseUrl, QSize size = {1280, 800});
// The demo learner signed in, the home shell shown in category B.
std::unique_ptr<ExamClient> signedInClient(const QString& baseUrl, QSize size = {1280, 800});

// The right letters of every question, read from the service's own database.
QHash<int, QString> correctAnswers(const QString& dataDir);
// A wrong answer for a question whose right letters are given.
QString wrongAnswer(const QString& correct);
