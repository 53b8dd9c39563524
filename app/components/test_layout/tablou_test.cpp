#include "components/test_layout/tablou_test.h"

#include "ui/theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor kCaption(255, 255, 255, 179);
const QColor kDim(255, 255, 255, 138);

QFont bodyFont(qreal size, QFont::Weight weight = QFont::Normal) {
    QFont f(Theme::kBodyFamily);
    f.setPixelSize(qRound(size));
    f.setWeight(weight);
    return f;
}

QFont valueFont(qreal size) {
    QFont f(Theme::kHeadingFamily);
    f.setPixelSize(qRound(size));
    f.setWeight(QFont::Bold);
    return f;
}

// A piece of a value line drawn in one style.
struct Run {
    QString text;
    QFont font;
    QColor colour;
};

// One counter, painted so the value line can be scaled down as a whole.
class Cell : public QWidget {
public:
    explicit Cell(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("celulaTablou"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void set(const CelulaTablou& cell, bool narrow, bool compact) {
        cell_ = cell;
        narrow_ = narrow;
        compact_ = compact;
        setAccessibleName(cell.label + QLatin1Char(' ') + cell.value + cell.suffix.value_or(QString()));
        setFixedHeight(compact ? qCeil(QFontMetricsF(valueFont(16.5)).height())
                               : qCeil(QFontMetricsF(bodyFont(12.5)).height()) + 2 + valueLineHeight());
        update();
    }

    QSize sizeHint() const override { return {60, height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (compact_) {
            QList<Run> line{{cell_.label + QLatin1Char(' '), bodyFont(11.5), kCaption}};
            line.append(valueRuns(valueFont(16.5), 13));
            drawLine(p, line, 0, 0, height());
            return;
        }
        const QFont caption = bodyFont(12.5);
        p.setFont(caption);
        p.setPen(kCaption);
        const QFontMetricsF fm(caption);
        p.drawText(QPointF(0, fm.ascent()), fm.elidedText(cell_.label, Qt::ElideRight, width()));
        const qreal top = fm.height() + 2;
        const qreal dot = cell_.dot ? (narrow_ ? 15 : 19) : 0;
        drawLine(p, valueRuns(valueFont(narrow_ ? 20 : 27), 17), dot, top, valueLineHeight());
    }

private:
    int valueLineHeight() const { return qCeil((narrow_ ? 20 : 27) * 1.1); }

    QList<Run> valueRuns(const QFont& value, qreal suffixSize) const {
        QList<Run> runs{{cell_.value, value, cell_.valueColour.value_or(QColor(Qt::white))}};
        if (cell_.suffix)
            runs.append({QLatin1Char(' ') + *cell_.suffix, bodyFont(suffixSize, QFont::Bold), kDim});
        return runs;
    }

    // The dot and the runs on one baseline, scaled down to the cell's width, left-aligned.
    void drawLine(QPainter& p, const QList<Run>& runs, qreal dot, qreal top, qreal lineHeight) {
        qreal natural = dot > 0 ? dot + 8 : 0;
        qreal ascent = 0;
        qreal descent = 0;
        for (const Run& run : runs) {
            const QFontMetricsF fm(run.font);
            natural += fm.horizontalAdvance(run.text);
            ascent = std::max(ascent, fm.ascent());
            descent = std::max(descent, fm.descent());
        }
        const qreal scale = TablouTest::scaleToFit(natural, width());
        p.save();
        p.translate(0, top + lineHeight / 2);
        p.scale(scale, scale);
        qreal x = 0;
        if (dot > 0) {
            const QRectF circle(1, -dot / 2 + 1, dot - 2, dot - 2);
            if (cell_.dotColour) {
                p.setPen(Qt::NoPen);
                p.setBrush(*cell_.dotColour);
            } else {
                p.setPen(QPen(kDim, 2));
                p.setBrush(Qt::NoBrush);
            }
            p.drawEllipse(circle);
            x = dot + 8;
        }
        const qreal baseline = (ascent - descent) / 2;
        for (const Run& run : runs) {
            p.setFont(run.font);
            p.setPen(run.colour);
            p.drawText(QPointF(x, baseline), run.text);
            x += QFontMetricsF(run.font).horizontalAdvance(run.text);
        }
        p.restore();
    }

    CelulaTablou cell_;
    bool narrow_ = false;
    bool compact_ = false;
};

} // namespace

TablouTest::TablouTest(const QList<CelulaTablou>& cells, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tablouTest"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    setCells(cells);
    applyShape();
}

void TablouTest::setCells(const QList<CelulaTablou>& cells) {
    if (cells.size() != widgets_.size()) {
        qDeleteAll(widgets_);
        widgets_.clear();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            auto* cell = new Cell(this);
            static_cast<QBoxLayout*>(layout())->addWidget(cell, 1);
            widgets_.append(cell);
        }
        cells_.clear();
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i >= cells_.size() || cells_[i] != cells[i])
            static_cast<Cell*>(widgets_[i])->set(cells[i], narrow_, compact_);
    }
    cells_ = cells;
}

void TablouTest::setShape(bool narrow, bool compact) {
    if (narrow == narrow_ && compact == compact_)
        return;
    narrow_ = narrow;
    compact_ = compact;
    applyShape();
}

void TablouTest::applyShape() {
    auto* row = static_cast<QBoxLayout*>(layout());
    if (compact_) {
        row->setContentsMargins(12, 5, 12, 5);
        row->setSpacing(17);
    } else {
        const int vertical = narrow_ ? 6 : 11;
        row->setContentsMargins(14, vertical, 14, vertical);
        row->setSpacing(21);
    }
    for (qsizetype i = 0; i < widgets_.size(); ++i)
        static_cast<Cell*>(widgets_[i])->set(cells_[i], narrow_, compact_);
    update();
}

qreal TablouTest::scaleToFit(qreal natural, qreal availableHeight) {
    if (natural <= availableHeight || natural <= 0)
        return 1;
    return std::max<qreal>(0, availableHeight) / natural;
}

void TablouTest::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = compact_ ? 12 : 14;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kBackground));
    p.drawRoundedRect(QRectF(rect()), radius, radius);

    // Separators in the middle of the gaps between the counters.
    const qreal lineHeight = compact_ ? 16 : (narrow_ ? 28 : 34);
    p.setBrush(QColor(255, 255, 255, 61));
    for (qsizetype i = 1; i < widgets_.size(); ++i) {
        const QRect left = widgets_[i - 1]->geometry();
        const QRect right = widgets_[i]->geometry();
        const qreal x = (left.right() + 1 + right.left()) / 2.0 - 0.5;
        p.drawRect(QRectF(x, height() / 2.0 - lineHeight / 2, 1, lineHeight));
    }
}
