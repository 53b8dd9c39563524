#include "components/design/wrap_row.h"

#include <QEvent>

WrapRow::WrapRow(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapRow::addWidget(QWidget* child) {
    child->setParent(this);
    children_.append(child);
    updateGeometry();
}

int WrapRow::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const {
    int width = 0;
    for (const QWidget* child : children_)
        width += child->sizeHint().width() + kGap;
    return {qMax(0, width - kGap), arrange(width, false)};
}

QSize WrapRow::minimumSizeHint() const {
    int width = 0;
    for (const QWidget* child : children_)
        width = qMax(width, child->sizeHint().width());
    return {width, 0};
}

bool WrapRow::event(QEvent* event) {
    // A child's size changes once its style is applied: measure and place again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

void WrapRow::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

int WrapRow::arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* child : children_) {
        const QSize size = child->sizeHint();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (place)
            child->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + kGap;
        rowHeight = qMax(rowHeight, size.height());
    }
    return children_.isEmpty() ? 0 : y + rowHeight;
}
