#pragma once

#include "state/app_state.h"

#include <QPointer>
#include <QWidget>

// A light zone: in the "mixt" theme mode its child is shown with the light theme (palette and
// stylesheet), so cards and panels stay light on a dark page; otherwise it changes nothing.
class ZonaAlba : public QWidget {
    Q_OBJECT

public:
    explicit ZonaAlba(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Whether the widget is shown in the dark theme: not inside a light zone of the "mixt" mode,
    // otherwise as the application's mode says (the widget's palette outside the application).
    // Palettes alone cannot tell: stylesheets rebuild a child's palette from the application's.
    static bool isDark(const QWidget* widget);
    bool light() const { return light_; }

Q_SIGNALS:
    void changed(bool light);

protected:
    bool event(QEvent* event) override;

private:
    void attach();
    void apply();

    QWidget* child_;
    QPointer<AppState> state_;
    bool light_ = false;
};
