#pragma once

#include <QFrame>
#include <functional>

// A card that runs its action when clicked anywhere on it, its words included, or when Enter or
// Space is pressed while it has the focus.
class ClickableCard : public QFrame {
    Q_OBJECT

public:
    explicit ClickableCard(std::function<void()> action, QWidget* parent = nullptr);

    // Lets clicks on the labels added since reach the card.
    void passLabelClicks();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> action_;
};
