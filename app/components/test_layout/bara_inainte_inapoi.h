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
    struct Actions {
        std::function<void()> back;
        std::function<void()> forward;
        std::function<void()> first;
        std::function<void()> last;
    };

    BaraInainteInapoi(Actions actions, QWidget* middle, bool narrow, QWidget* parent = nullptr);

    void setActions(Actions actions);

private:
    QPushButton* iconButton(const QString& icon, const QString& tooltip, const QString& name);

    Actions actions_;
    bool narrow_;
    QPushButton* first_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* last_;
};
