#include "screens/legislation/text_run.h"

#include "components/test_layout/zona_alba.h"
#include "ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QWheelEvent>
#include <QtMath>

const QColor TextRun::kAmber = QColor::fromRgb(0xFFF7B500);

namespace {

// Barlow's average advance is about a third of its size; a little more keeps a guessed height on
// the tall side.
constexpr qreal kAverageAdvance = 0.35;
// The line height of the fonts' own spacing, as a multiple of the size.
constexpr qreal kFontLine = 1.2;

QTextCharFormat charFormat(const BlockLook& look, QFont::Weight weight) {
    QFont font(Theme::kBodyFamily);
    font.setPixelSize(qRound(look.size));
    font.setWeight(weight);
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

} // namespace

TextRun::TextRun(const QList<LegalBlock>& blocks, QWidget* parent)
    : QTextEdit(parent) {
    setObjectName(QStringLiteral("textRun"));
    setReadOnly(true);
    // Like a selectable label: the mouse selects, the keyboard keeps scrolling the page.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(
        QStringLiteral("QTextEdit#textRun { background: transparent; border: none; padding: 0px; }"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setLineWrapMode(QTextEdit::FixedPixelWidth);

    QTextDocument* document = this->document();
    // A null page size lays nothing out: the run is laid out once it is given its width.
    document->setPageSize(QSizeF(0, 0));
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    // The spaces of neighbouring blocks add up (the document alone would keep the larger one); the
    // run's first and last spaces are margins of its frame, where a block's would be dropped.
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    int gapAbove = 0;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const BlockLook look = blockLook(blocks.at(i));
        const int padding = look.kind == BlockLook::Kind::Warning ? kWarningPadding : 0;
        const int space = gapAbove + look.above + padding;
        if (i == 0)
            frame.setTopMargin(space);
        append(look, i == 0, space);
        extents_.append({look.number.size() + 1 + look.text.size(), look.size,
                         look.size * (look.line > 0 ? look.line : kFontLine), i == 0 ? 0 : space,
                         look.indent + 2 * padding});
        gapAbove = look.below + padding;
    }
    frame.setBottomMargin(gapAbove);
    frameSpace_ = int(frame.topMargin() + frame.bottomMargin());
    document->rootFrame()->setFrameFormat(frame);
    applyColours();
}

bool TextRun::isText(const LegalBlock& block) {
    const QString type = block.type();
    return type != u"tabel" && type != u"semne";
}

void TextRun::append(const BlockLook& look, bool first, int topMargin) {
    const bool warning = look.kind == BlockLook::Kind::Warning;
    const int padding = warning ? kWarningPadding : 0;
    QTextBlockFormat block;
    block.setLeftMargin(look.indent + padding);
    block.setRightMargin(padding);
    if (look.line > 0)
        block.setLineHeight(look.line * look.size, QTextBlockFormat::FixedHeight);
    const QTextCharFormat text = charFormat(look, look.weight);

    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (first) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(text);
    } else {
        block.setTopMargin(topMargin);
        cursor.insertBlock(block, text);
    }
    if (!look.number.isEmpty()) {
        cursor.insertText(look.number, charFormat(look, QFont::Bold));
        cursor.insertText(QStringLiteral(" "), text);
    }
    cursor.insertText(look.text, text);

    const int number = cursor.block().blockNumber();
    if (warning)
        warnings_.append(number);
    if (look.colour != BlockLook::Colour::Normal)
        coloured_.append({number, look.colour});
}

int TextRun::heightForWidth(int width) const {
    if (const auto known = heights_.constFind(width); known != heights_.cend())
        return *known;
    // While the page takes its place its layouts ask for several widths before the run has its
    // own; a guess answers them, and the run is laid out for the width it is given.
    return isVisible() || width == givenWidth() ? measure(width) : estimate(width);
}

int TextRun::givenWidth() const {
    QWidget* parent = parentWidget();
    if (!parent || !parent->layout())
        return -1;
    const QMargins margins = parent->layout()->contentsMargins();
    return parent->contentsRect().width() - margins.left() - margins.right();
}

QSize TextRun::sizeHint() const {
    if (document()->pageSize().isNull())
        return QTextEdit::sizeHint();
    const QMargins margins = contentsMargins();
    const int width = lineWrapColumnOrWidth() + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

int TextRun::measure(int width) const {
    if (const auto known = heights_.constFind(width); known != heights_.cend())
        return *known;
    const QMargins margins = contentsMargins();
    wrapAt(width - margins.left() - margins.right());
    const int height = qCeil(document()->size().height()) + margins.top() + margins.bottom();
    heights_.insert(width, height);
    return height;
}

int TextRun::estimate(int width) const {
    qreal height = frameSpace_;
    for (const Extent& extent : extents_) {
        const qreal perLine = qMax(1.0, (width - extent.inset) / (kAverageAdvance * extent.size));
        height += extent.space + qMax(1, qCeil(extent.characters / perLine)) * extent.lineHeight;
    }
    return qCeil(height);
}

void TextRun::wrapAt(int width) const {
    // Every new wrapping width lays the whole run out again.
    if (document()->pageSize().isNull() || lineWrapColumnOrWidth() != width)
        const_cast<TextRun*>(this)->setLineWrapColumnOrWidth(width);
}

void TextRun::changeEvent(QEvent* event) {
    // Every block sets its own font, so the widget's font (changed by each polish and each move to
    // a new parent) is left out of the document: taken as its default font, it would lay the whole
    // run out again each time.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        QAbstractScrollArea::changeEvent(event);
        return;
    }
    QTextEdit::changeEvent(event);
    // The stylesheet set in the constructor already sends a change, before there is any text.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) && dark_)
        applyColours();
}

void TextRun::resizeEvent(QResizeEvent* event) {
    wrapAt(viewport()->width());
    // QTextEdit lays the document out again on every change of width, even at the same wrapping
    // width; it is given the change of height alone, which only sets its scroll range.
    QResizeEvent heightOnly(event->size(), QSize(event->size().width(), event->oldSize().height()));
    QTextEdit::resizeEvent(&heightOnly);
    // A height guessed while hidden is corrected, and the size hint follows the width.
    if (measure(width()) != height() || event->oldSize().width() != width())
        updateGeometry();
}

void TextRun::paintEvent(QPaintEvent* event) {
    // A height asked for another width may have left the document wrapped at that width.
    wrapAt(viewport()->width());
    if (!warnings_.isEmpty()) {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = kAmber;
        fill.setAlphaF(0.14);
        for (const int number : warnings_) {
            const QTextBlock block = document()->findBlockByNumber(number);
            const qreal top = document()->documentLayout()->blockBoundingRect(block).top();
            const QRectF box(0, top - kWarningPadding, viewport()->width(),
                             block.layout()->lineCount() * block.blockFormat().lineHeight() +
                                 2 * kWarningPadding);
            if (!box.intersects(event->rect()))
                continue;
            QPainterPath rounded;
            rounded.addRoundedRect(box, kWarningRadius, kWarningRadius);
            painter.save();
            painter.setClipPath(rounded);
            painter.fillRect(box, fill);
            painter.fillRect(QRectF(box.left(), box.top(), kWarningBar, box.height()), kAmber);
            painter.restore();
        }
    }
    QTextEdit::paintEvent(event);
}

void TextRun::wheelEvent(QWheelEvent* event) {
    // The run never scrolls on its own: the wheel belongs to the page around it.
    event->ignore();
}

void TextRun::applyColours() {
    const bool dark = ZonaAlba::isDark(this);
    if (dark_ == dark)
        return;
    dark_ = dark;
    const ColorScheme& scheme = Theme::of(dark).scheme();
    for (const auto& [number, colour] : coloured_) {
        QTextCursor cursor(document()->findBlockByNumber(number));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(colour == BlockLook::Colour::Primary ? scheme.primary : scheme.onSurfaceVariant);
        cursor.mergeCharFormat(format);
    }
}
