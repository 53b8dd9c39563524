#pragma once

#include "ui/theme.h"

#include <QApplication>

// The dark theme on the whole application, as it runs in the dark and "mixt" modes, for the life
// of the object.
class DarkAppTheme {
public:
    DarkAppTheme() {
        const Theme& dark = Theme::of(true);
        QApplication::setPalette(dark.palette());
        qApp->setStyleSheet(dark.styleSheet());
    }
    ~DarkAppTheme() {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
    DarkAppTheme(const DarkAppTheme&) = delete;
    DarkAppTheme& operator=(const DarkAppTheme&) = delete;
};
