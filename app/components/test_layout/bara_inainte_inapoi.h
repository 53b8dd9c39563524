#pragma once

#include <QWidget>
#include <functional>

class QPushButton;
class QHBoxLayout;

// The navigation bar: first, back, an optional middle control, forward, last. A control whose
// action is empty is disabled.
class BaraInainteInapoi : public QWidget {
    Q_OBJECT

public:
    struct Actiuni {
        std::function<void()> inapoi;
        std::function<void()> inainte;
        std::function<void()> prima;
        std::function<void()> ultima;
    };

    BaraInainteInapoi(Actiuni actiuni, QWidget* mijloc, bool ingust, QWidget* parent = nullptr);

    void setActiuni(Actiuni actiuni);

private:
    QPushButton* iconButton(const QString& icon, const QString& tooltip, const QString& name);

    Actiuni actiuni_;
    bool ingust_;
    QPushButton* prima_;
    QPushButton* inapoi_;
    QPushButton* inainte_;
    QPushButton* ultima_;
};
