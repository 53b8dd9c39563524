#include "screens/admin/clamped_text.h"

#include <QPainter>
#include <QTextLayout>

ClampedText::ClampedText(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , maxLines_(maxLines) {
    setToolTip(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ClampedText::lines(int width) const {
    QStringList shown;
    if (width <= 0 || text_.isEmpty())
        return shown;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == maxLines_ - 1) {
            // The last line takes the rest of the text, cut to fit.
            const QString rest = text_.mid(line.textStart()).simplified();
            shown.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            break;
        }
        shown.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return shown;
}

int ClampedText::heightForWidth(int width) const {
    return int(std::max<qsizetype>(lines(width).size(), 1)) * fontMetrics().lineSpacing();
}

QSize ClampedText::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_.left(80)), fontMetrics().lineSpacing() * maxLines_};
}

QSize ClampedText::minimumSizeHint() const {
    return {0, fontMetrics().lineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int step = fontMetrics().lineSpacing();
    int y = 0;
    for (const QString& line : lines(width())) {
        painter.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += step;
    }
}
