#pragma once

#include "state/theme.h"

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

    // The light theme, used by the light content zones of the "mixt" mode.
    static const Theme& tema();
    static const Theme& theme(bool dark);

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
