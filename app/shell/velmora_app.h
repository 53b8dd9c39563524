#pragma once

#include <QWidget>

class AppState;
class Navigator;
class Notices;
class Root;

// The application root inside the host's view: theme, page stack over the root page, notices.
class VelmoraApp : public QWidget {
    Q_OBJECT

public:
    VelmoraApp(AppState* state, QWidget* parent);

    // Runs the start sequence in the background; an unexpected failure becomes a notice.
    static void runStart(AppState& state, QWidget* reporter);

    Navigator* navigator() const { return navigator_; }
    Notices* notices() const { return notices_; }

private:
    void applyTheme();

    AppState* state_;
    Navigator* navigator_;
    Notices* notices_;
    bool dark_ = true;
    bool themed_ = false;
};
