/*
 * Gives a single child a height derived from the window instead of from the space the parent
 * offers. fit() turns the child's natural height into an allowed range, and childHeight() picks
 * the child's height within it. heightForWidth() and setGeometry() both use childHeight(), so the
 * height announced to the parent is the one the child gets. The setters invalidate the layout when
 * a value really changes.
 */
#include "components/test_layout/potrivire_grila.h"

#include <QWidget>
#include <cmath>

PotrivireGrila::PotrivireGrila(QWidget* parent, qreal availableHeight, bool fill)
    : QLayout(parent)
    , availableHeight_(availableHeight)
    , fill_(fill) {
    setContentsMargins(0, 0, 0, 0);
    // The host takes its size from heightForWidth, never a minimum stored on the widget.
    setSizeConstraint(QLayout::SetNoConstraint);
}

PotrivireGrila::~PotrivireGrila() {
    // QLayout leaves its items to the subclass, so the one still held is deleted here.
    delete item_;
}

PotrivireGrila::Fit PotrivireGrila::fit(int natural, qreal availableHeight, bool fill, int minPoza) {
    const int withPicture = natural + minPoza;
    const int available = std::isfinite(availableHeight) ? qMax(0, int(std::floor(availableHeight))) : 0;
    // With a natural height of 300 and 110 for the picture, 410 is needed. At 500 available the
    // range is 0 to 500, or exactly 500 with fill; at 400 it is 0 to 410.
    if (withPicture <= availableHeight)
        return {true, fill ? available : 0, available};
    return {false, 0, withPicture};
}

void PotrivireGrila::setAvailableHeight(qreal availableHeight) {
    if (availableHeight == availableHeight_)
        return;
    availableHeight_ = availableHeight;
    invalidate();
}

void PotrivireGrila::setFill(bool fill) {
    if (fill == fill_)
        return;
    fill_ = fill;
    invalidate();
}

int PotrivireGrila::childHeight(int width) const {
    // A hidden widget makes its item empty, and then it takes no height.
    if (!item_ || item_->isEmpty())
        return 0;
    const int natural =
        item_->hasHeightForWidth() ? item_->heightForWidth(width) : item_->sizeHint().height();
    const Fit p = fit(natural, availableHeight_, fill_);
    // The child's own maximum is squeezed into the range. In a range of 0 to 500, a child limited
    // to 350 gets 350 and an unlimited one gets 500; with fill both get 500.
    return qBound(p.minimum, item_->maximumSize().height(), p.maximum);
}

void PotrivireGrila::addItem(QLayoutItem* item) {
    Q_ASSERT_X(!item_, "PotrivireGrila::addItem", "holds one child");
    // Where asserts are compiled out, a second child replaces the first.
    delete item_;
    item_ = item;
    invalidate();
}

int PotrivireGrila::count() const {
    return item_ ? 1 : 0;
}

QLayoutItem* PotrivireGrila::itemAt(int index) const {
    return index == 0 ? item_ : nullptr;
}

QLayoutItem* PotrivireGrila::takeAt(int index) {
    if (index != 0 || !item_)
        return nullptr;
    QLayoutItem* taken = item_;
    // The caller now owns the item; clearing the pointer keeps the destructor from deleting it
    // too.
    item_ = nullptr;
    invalidate();
    return taken;
}

Qt::Orientations PotrivireGrila::expandingDirections() const {
    return Qt::Horizontal;
}

int PotrivireGrila::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return childHeight(width - m.left() - m.right()) + m.top() + m.bottom();
}

QSize PotrivireGrila::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = (item_ ? item_->sizeHint().width() : 0) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize PotrivireGrila::minimumSize() const {
    const QMargins m = contentsMargins();
    // The minimum height is 0, so the child's height never forces the host to stay tall.
    return {(item_ ? item_->minimumSize().width() : 0) + m.left() + m.right(), 0};
}

void PotrivireGrila::setGeometry(const QRect& rect) {
    // Must come first: contentsRect() is computed from the rectangle stored by this call.
    QLayout::setGeometry(rect);
    if (!item_)
        return;
    const QRect area = contentsRect();
    // Exactly the offered width; the height follows the fitting rule whatever the parent offers.
    item_->setGeometry(QRect(area.topLeft(), QSize(area.width(), childHeight(area.width()))));
}
