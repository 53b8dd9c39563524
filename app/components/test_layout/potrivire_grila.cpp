#include "components/test_layout/potrivire_grila.h"

#include <QWidget>
#include <cmath>

PotrivireGrila::PotrivireGrila(QWidget* parent, qreal disponibil, bool umple)
    : QLayout(parent)
    , disponibil_(disponibil)
    , umple_(umple) {
    setContentsMargins(0, 0, 0, 0);
    // The host takes its size from heightForWidth, never a minimum stored on the widget.
    setSizeConstraint(QLayout::SetNoConstraint);
}

PotrivireGrila::~PotrivireGrila() {
    delete item_;
}

PotrivireGrila::Potrivire PotrivireGrila::potriveste(int natural, qreal disponibil, bool umple, int minPoza) {
    const int cuPoza = natural + minPoza;
    const int available = std::isfinite(disponibil) ? qMax(0, int(std::floor(disponibil))) : 0;
    if (cuPoza <= disponibil)
        return {true, umple ? available : 0, available};
    return {false, 0, cuPoza};
}

void PotrivireGrila::setDisponibil(qreal disponibil) {
    if (disponibil == disponibil_)
        return;
    disponibil_ = disponibil;
    invalidate();
}

void PotrivireGrila::setUmple(bool umple) {
    if (umple == umple_)
        return;
    umple_ = umple;
    invalidate();
}

int PotrivireGrila::inaltimeCopil(int width) const {
    if (!item_ || item_->isEmpty())
        return 0;
    const int natural =
        item_->hasHeightForWidth() ? item_->heightForWidth(width) : item_->sizeHint().height();
    const Potrivire p = potriveste(natural, disponibil_, umple_);
    return qBound(p.minim, item_->maximumSize().height(), p.maxim);
}

void PotrivireGrila::addItem(QLayoutItem* item) {
    Q_ASSERT_X(!item_, "PotrivireGrila::addItem", "holds one child");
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
    item_ = nullptr;
    invalidate();
    return taken;
}

Qt::Orientations PotrivireGrila::expandingDirections() const {
    return Qt::Horizontal;
}

int PotrivireGrila::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return inaltimeCopil(width - m.left() - m.right()) + m.top() + m.bottom();
}

QSize PotrivireGrila::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = (item_ ? item_->sizeHint().width() : 0) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize PotrivireGrila::minimumSize() const {
    const QMargins m = contentsMargins();
    return {(item_ ? item_->minimumSize().width() : 0) + m.left() + m.right(), 0};
}

void PotrivireGrila::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!item_)
        return;
    const QRect area = contentsRect();
    // Exactly the offered width; the height follows the fitting rule whatever the parent offers.
    item_->setGeometry(QRect(area.topLeft(), QSize(area.width(), inaltimeCopil(area.width()))));
}
