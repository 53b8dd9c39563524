/*
 * Breaks formatted text into a limited number of lines and paints them. arrange() makes every
 * decision about breaks and the ellipsis, and heightForWidth(), linesAt() and paintEvent() all go
 * through it, so the measured height matches what is drawn. Its result is not stored: each call
 * lays the text out again from text_, formats_, the font and the limits. Whatever changes one of
 * those must therefore call updateGeometry() as well as update().
 */
#include "components/test_layout/clamped_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace {

const QString kEllipsis = QStringLiteral("…");

// The formats of [start, start + length) moved to start at zero.
QList<QTextLayout::FormatRange> slice(const QList<QTextLayout::FormatRange>& formats, int start, int length) {
    QList<QTextLayout::FormatRange> out;
    for (const QTextLayout::FormatRange& f : formats) {
        // Clips each format to the slice, then shifts it. A format covering 5 to 15, sliced from 8
        // for 4 characters, becomes start 0, length 4; one outside the slice has from >= to and is
        // dropped.
        const int from = qMax(f.start, start);
        const int to = qMin(f.start + f.length, start + length);
        if (from < to)
            out.append({from - start, to - from, f.format});
    }
    return out;
}

QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

ClampedLabel::ClampedLabel(int maxLines, qreal lineHeight, QWidget* parent)
    : QWidget(parent)
    , maxLines_(maxLines)
    , lineHeight_(lineHeight) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedLabel::setText(const QString& text, const QList<QTextLayout::FormatRange>& formats) {
    text_ = text;
    formats_ = formats;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ClampedLabel::setMaxLines(int maxLines, qreal lineHeight) {
    maxLines_ = maxLines;
    lineHeight_ = lineHeight;
    updateGeometry();
    update();
}

qreal ClampedLabel::lineStep() const {
    // The font's own height is the floor, so lines do not overlap when the factor is small. A font
    // sized in points reports a pixel size of -1, and then the font height wins.
    return qMax(QFontMetricsF(font()).height(), font().pixelSize() * lineHeight_);
}

QList<ClampedLabel::Line> ClampedLabel::arrange(int width) const {
    QList<Line> lines;
    if (text_.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(text_, font());
    layout.setFormats(formats_);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        // With a limit of 3, this is reached when two lines are stored. The rest is taken from
        // where the third line starts, not just the part that wrapped onto it.
        if (lines.size() == maxLines_ - 1) {
            // The last allowed line takes the rest of the text, cut to fit with an ellipsis.
            const QString rest = text_.mid(start);
            QTextLayout tail(rest, font());
            tail.setFormats(slice(formats_, start, int(rest.size())));
            QTextOption single;
            single.setWrapMode(QTextOption::NoWrap);
            tail.setTextOption(single);
            tail.beginLayout();
            QTextLine whole = tail.createLine();
            whole.setLineWidth(width);
            // The rest is laid out without wrapping, so its natural width tells whether it fits
            // whole. If it does, no ellipsis is added.
            const bool fits = whole.naturalTextWidth() <= width;
            tail.endLayout();
            if (fits) {
                lines.append({withoutTrailingSpace(rest), slice(formats_, start, int(rest.size()))});
                break;
            }
            // The ellipsis is measured in the widget's plain font, and its width is reserved
            // before the search for the prefix.
            const qreal room = width - QFontMetricsF(font()).horizontalAdvance(kEllipsis);
            const auto fitsIn = [&](int count) {
                QTextLayout probe(rest.left(count), font());
                probe.setFormats(slice(formats_, start, count));
                probe.setTextOption(single);
                probe.beginLayout();
                QTextLine l = probe.createLine();
                // A width far beyond the text leaves the natural width as the sole measure. Each
                // probe carries its formats, since bold text is wider.
                l.setLineWidth(1e6);
                const bool ok = l.naturalTextWidth() <= room;
                probe.endLayout();
                return ok;
            };
            // The longest prefix that fits beside the ellipsis.
            int low = 0;
            int high = int(rest.size());
            while (low < high) {
                // Prefixes longer than high are ruled out, and low is the longest known to fit.
                // Rounding up is what ends the loop: with low 3 and high 4 it tries 4, while
                // rounding down would try 3 forever. If not even one character fits, low stays 0
                // and the line is just the ellipsis.
                const int middle = (low + high + 1) / 2;
                if (fitsIn(middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            const int shown = low;
            lines.append({withoutTrailingSpace(rest.left(shown)) + kEllipsis, slice(formats_, start, shown)});
            break;
        }
        lines.append({withoutTrailingSpace(text_.mid(start, line.textLength())),
                      slice(formats_, start, line.textLength())});
    }
    layout.endLayout();
    return lines;
}

QStringList ClampedLabel::linesAt(int width) const {
    QStringList out;
    for (const Line& line : arrange(width))
        out.append(line.text);
    return out;
}

int ClampedLabel::heightForWidth(int width) const {
    // Rounded up so a fractional step does not cut the last line: two lines of 20.4 need 41
    // pixels. Empty text needs 0.
    return qCeil(arrange(width).size() * lineStep());
}

QSize ClampedLabel::sizeHint() const {
    // The preferred width is that of the text on one line, capped at 600. The height given here is
    // a single line; the wrapped height comes from heightForWidth().
    const int width = qCeil(QFontMetricsF(font()).horizontalAdvance(text_)) + 1;
    return {qMin(width, 600), qCeil(lineStep())};
}

QSize ClampedLabel::minimumSizeHint() const {
    // A zero minimum width lets a layout squeeze the label, which then wraps or cuts its text.
    return {0, text_.isEmpty() ? 0 : qCeil(lineStep())};
}

void ClampedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Text without a colour of its own in its format is drawn with this pen.
    p.setPen(palette().color(QPalette::WindowText));
    const qreal step = lineStep();
    qreal top = 0;
    for (const Line& line : arrange(width())) {
        QTextLayout layout(line.text, font());
        layout.setFormats(line.formats);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        // The line was already broken by arrange(), so the huge width keeps it from wrapping a
        // second time.
        l.setLineWidth(1e6);
        l.setPosition(QPointF(0, (step - l.height()) / 2));
        layout.endLayout();
        layout.draw(&p, QPointF(0, top));
        top += step;
    }
}

void ClampedLabel::changeEvent(QEvent* event) {
    // The font decides both the breaks and the line step, so the height has to be asked for again,
    // not just the pixels redrawn.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
