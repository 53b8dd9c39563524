/*
 * Wraps a child widget and passes its size hints through, or replaces their height with 0 while
 * activ_ is set. resizeEvent() still gives the child the wrapper's full rectangle.
 */
#include "components/question_card/fara_inaltime_fireasca.h"

#include <QEvent>

FaraInaltimeFireasca::FaraInaltimeFireasca(bool activ, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , activ_(activ)
    , child_(child) {
    // Reparenting makes the wrapper the child's owner, so the child is destroyed with it.
    child->setParent(this);
    setSizePolicy(child->sizePolicy());
    setMaximumSize(child->maximumSize());
}

void FaraInaltimeFireasca::setActiv(bool activ) {
    if (activ == activ_)
        return;
    activ_ = activ;
    updateGeometry();
}

QSize FaraInaltimeFireasca::sizeHint() const {
    const QSize hint = child_->sizeHint();
    return activ_ ? QSize(hint.width(), 0) : hint;
}

QSize FaraInaltimeFireasca::minimumSizeHint() const {
    const QSize hint = child_->minimumSizeHint();
    return activ_ ? QSize(hint.width(), 0) : hint;
}

bool FaraInaltimeFireasca::hasHeightForWidth() const {
    // True while active, so that layouts ask heightForWidth() and get 0, even if the child's
    // height does not depend on its width.
    return activ_ || child_->hasHeightForWidth();
}

int FaraInaltimeFireasca::heightForWidth(int width) const {
    return activ_ ? 0 : child_->heightForWidth(width);
}

void FaraInaltimeFireasca::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    child_->setGeometry(rect());
}

bool FaraInaltimeFireasca::event(QEvent* event) {
    // The child's hints are ours: pass its changes on to the enclosing layout.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}
