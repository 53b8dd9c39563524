#include "components/design/wrap_row.h"

#include <QEvent>

namespace {

// The width a child asks for, never more than the row has.
int naturalWidth(const QWidget* child, int rowWidth) {
    return qMin(child->sizeHint().width(), qMax(rowWidth, 0));
}

int heightAt(const QWidget* child, int width) {
    return child->hasHeightForWidth() ? child->heightForWidth(width) : child->sizeHint().height();
}

bool expands(const QWidget* child) {
    return child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
}

} // namespace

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

void WrapRow::setSpread(bool spread) {
    spread_ = spread;
    arrange(width(), true);
}

int WrapRow::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const {
    int width = 0;
    for (const QWidget* child : children_)
        width += child->sizeHint().width() + kGap;
    width = qMax(0, width - kGap);
    return {width, arrange(width, false)};
}

QSize WrapRow::minimumSizeHint() const {
    // A child that wraps its text can go as narrow as its own minimum.
    int width = 0;
    for (const QWidget* child : children_)
        width = qMax(width, child->hasHeightForWidth() ? child->minimumSizeHint().width()
                                                       : child->sizeHint().width());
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
    int y = 0;
    int x = 0;
    QList<QWidget*> row;
    for (QWidget* child : children_) {
        const int childWidth = naturalWidth(child, width);
        if (!row.isEmpty() && x + childWidth > width) {
            y += placeRow(row, width, y, place) + kGap;
            row.clear();
            x = 0;
        }
        row.append(child);
        x += childWidth + kGap;
    }
    return row.isEmpty() ? qMax(0, y - kGap) : y + placeRow(row, width, y, place);
}

int WrapRow::placeRow(const QList<QWidget*>& row, int width, int y, bool place) const {
    QList<int> widths;
    int used = kGap * int(row.size() - 1);
    int growing = 0;
    for (const QWidget* child : row) {
        widths.append(naturalWidth(child, width));
        used += widths.last();
        growing += expands(child);
    }
    const int room = qMax(0, width - used);
    double gap = kGap;
    if (growing > 0) {
        for (qsizetype i = 0; i < row.size(); ++i)
            if (expands(row.at(i)))
                widths[i] += room / growing;
    } else if (spread_ && row.size() > 1) {
        gap += double(room) / double(row.size() - 1);
    }
    int height = 0;
    double x = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const int childHeight = heightAt(row.at(i), widths.at(i));
        if (place)
            row.at(i)->setGeometry(qRound(x), y, widths.at(i), childHeight);
        x += widths.at(i) + gap;
        height = qMax(height, childHeight);
    }
    return height;
}
