/*
 * Paints the leading mark of a side-menu sub-entry: one constructor sets a number and badge
 * colour, the other an icon, and number_ alone tells paintLeading() which to draw.
 */
#include "screens/home_shell/sub_element.h"

#include "ui/theme.h"

#include <QPainter>

namespace {

ElementMeniu::Metrics subMetrics(int maxLines) {
    return {38, 8, 34, 20, 64, 15, QFont::Medium, maxLines};
}

} // namespace

SubElement::SubElement(const QString& label, int number, const QColor& badge, int maxLines, QWidget* parent)
    : ElementMeniu(label, subMetrics(maxLines), parent)
    , number_(number)
    , badge_(badge) {}

SubElement::SubElement(const QString& label, const QString& icon, QWidget* parent)
    : ElementMeniu(label, subMetrics(2), parent)
    , icon_(icon) {}

void SubElement::paintLeading(QPainter& painter, const QRect& box) {
    // number_ stays 0 for icon entries, so a numbered entry has to start at 1 to get its badge.
    if (number_ == 0) {
        paintIcon(painter, box.adjusted(1, 1, -1, -1), icon_, QColor(255, 255, 255, 180));
        return;
    }
    painter.setPen(Qt::NoPen);
    // The fill also decides the digit colour below: kBlueBadge has a qGray of 71, not above 140,
    // so its digit is white.
    painter.setBrush(badge_);
    painter.drawEllipse(QRectF(box));
    QFont font(Theme::kBodyFamily);
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    // Dark digits on amber, white on blue.
    painter.setPen(qGray(badge_.rgb()) > 140 ? QColor::fromRgb(kInk) : QColor(Qt::white));
    painter.drawText(box, Qt::AlignCenter, QString::number(number_));
}
