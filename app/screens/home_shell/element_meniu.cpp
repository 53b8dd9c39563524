/*
 * Lays out and paints one menu row whose height depends on how its label wraps. heightForWidth()
 * and paintEvent() both pass the label through lines() with the same font and text width, so the
 * height reserved matches the lines drawn. The highlighted flag decides the font weight as well as
 * the colours, so changing it can alter the geometry. A subclass can supply its own Metrics and
 * override paintLeading() to change what stands before the label, and the rest of the painting
 * stays shared.
 */
#include "screens/home_shell/element_meniu.h"

#include "components/design/icon.h"
#include "ui/theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kRightPadding = 12;
constexpr qreal kRadius = 12;
constexpr int kMarkerWidth = 4;

} // namespace

// With these sizes the icon spans 16 to 38, which leaves 12 pixels before the text at 50.
ElementMeniu::ElementMeniu(const QString& icon, const QString& label, QWidget* parent)
    : ElementMeniu(label, Metrics{46, 11, 16, 22, 50, 16, QFont::DemiBold, 2}, parent) {
    icon_ = icon;
}

ElementMeniu::ElementMeniu(const QString& label, const Metrics& metrics, QWidget* parent)
    : QAbstractButton(parent)
    , metrics_(metrics) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() branch of
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElementMeniu::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    // Bold text is wider and may wrap onto another line, so the layout has to ask for the height
    // again; a repaint alone could cut the label off.
    updateGeometry();
    update();
}

QStringList ElementMeniu::lines(const QString& text, const QFont& font, int width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // maxLines must be at least 1: with 0 this test never matches and the label is not
        // limited.
        if (out.size() == maxLines - 1) {
            // The last allowed line takes the rest, elided when it does not fit.
            const QString rest = text.mid(line.textStart());
            out << QFontMetrics(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
            break;
        }
        // A wrapped line keeps the space it broke at, hence the trimming.
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QFont ElementMeniu::textFont() const {
    QFont font(Theme::kBodyFamily);
    font.setPixelSize(metrics_.pixelSize);
    font.setWeight(highlighted_ ? QFont::Bold : metrics_.weight);
    return font;
}

int ElementMeniu::textWidth(int width) const {
    // A row of 248 pixels with the text at 50 leaves 248 - 50 - 12 = 186. The lower bound keeps
    // the width positive in a row narrower than its paddings.
    return qMax(1, width - metrics_.textLeft - kRightPadding);
}

int ElementMeniu::heightForWidth(int width) const {
    const QFont font = textFont();
    const auto count = lines(text(), font, textWidth(width), metrics_.maxLines).size();
    const int textHeight = int(count) * QFontMetrics(font).lineSpacing();
    // With a padding of 11, two lines of 20 pixels need 40 + 22 = 62, while one line needs 42 and
    // is raised to the minimum of 46.
    return qMax(metrics_.minHeight, textHeight + 2 * metrics_.verticalPadding);
}

QSize ElementMeniu::sizeHint() const {
    // Measures for at least 200 pixels, so a row that is still narrow does not ask for the height
    // of heavily wrapped text.
    const int width = qMax(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize ElementMeniu::minimumSizeHint() const {
    return {metrics_.textLeft + kRightPadding, metrics_.minHeight};
}

void ElementMeniu::paintLeading(QPainter& painter, const QRect& box) {
    paintIcon(painter, box, icon_, QColor(255, 255, 255, 205));
}

void ElementMeniu::paintIcon(QPainter& painter, const QRect& box, const QString& icon, const QColor& normal) {
    const bool on = highlighted_;
    painter.drawPixmap(box.topLeft(),
                       Icon::pixmap(icon, on ? QColor::fromRgb(kAmber) : normal, box.width(),
                                    devicePixelRatioF(), on ? Icon::Style::Filled : Icon::Style::Outlined));
}

void ElementMeniu::focusInEvent(QFocusEvent* event) {
    // The focus ring is for keyboard users; a click or an opened drawer shows none.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ElementMeniu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    p.setPen(Qt::NoPen);
    // The order matters: a highlighted row keeps its background while pressed or hovered.
    if (highlighted_)
        p.setBrush(QColor(255, 255, 255, 36));
    else if (isDown())
        p.setBrush(QColor(255, 255, 255, 28));
    else if (underMouse())
        p.setBrush(QColor(255, 255, 255, 16));
    else
        p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area, kRadius, kRadius);
    if (highlighted_) {
        p.setBrush(QColor::fromRgb(kAmber));
        p.drawRoundedRect(QRectF(0, 8, kMarkerWidth, height() - 16), 2, 2);
    }
    if (hasFocus() && keyboardFocus_) {
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        p.setBrush(Qt::NoBrush);
        // The inset is half the pen's 1.5 pixels, so the whole stroke falls inside the widget.
        p.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), kRadius, kRadius);
    }

    const int size = metrics_.leadingSize;
    const QFont font = textFont();
    const QStringList shown = lines(text(), font, textWidth(width()), metrics_.maxLines);
    const int lineHeight = QFontMetrics(font).lineSpacing();
    const int textHeight = int(shown.size()) * lineHeight;
    // In a row 62 high with two lines of 20, the text starts at 11 and a leading square of 22 at
    // 11 + (20 - 22) / 2 = 10.
    const int textTop = (height() - textHeight) / 2;
    // With one line the leading square is centred on the row; with more it sits by the first line.
    const int leadingTop = shown.size() > 1 ? textTop + (lineHeight - size) / 2 : (height() - size) / 2;
    paintLeading(p, QRect(metrics_.leadingLeft, leadingTop, size, size));

    p.setFont(font);
    p.setPen(highlighted_ ? QColor(Qt::white) : QColor(255, 255, 255, 225));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRect line(metrics_.textLeft, textTop + int(i) * lineHeight, textWidth(width()), lineHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown[i]);
    }
}
