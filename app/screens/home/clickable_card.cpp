#include "screens/home/clickable_card.h"

#include "components/design/click_through_labels.h"

#include <QKeyEvent>
#include <QMouseEvent>

ClickableCard::ClickableCard(std::function<void()> action, QWidget* parent)
    : QFrame(parent)
    , action_(std::move(action)) {
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableCard::passLabelClicks() {
    passLabelClicksTo(this);
}

void ClickableCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        action_();
}

void ClickableCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        action_();
        return;
    }
    QFrame::keyPressEvent(event);
}
