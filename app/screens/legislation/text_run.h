#pragma once

#include "api/legal_block.h"
#include "screens/legislation/block_look.h"

#include <QHash>
#include <QList>
#include <QTextEdit>
#include <optional>
#include <utility>

// Consecutive text blocks of a law chapter or page (headings, paragraphs, items, notes, warnings)
// set as one read-only document, as tall as its text: the whole run is laid out in one pass, and
// the words stay selectable as one text.
class TextRun : public QTextEdit {
    Q_OBJECT

public:
    static constexpr int kWarningPadding = 14;
    static constexpr qreal kWarningRadius = 8;
    static constexpr int kWarningBar = 4;
    static const QColor kAmber;

    explicit TextRun(const QList<LegalBlock>& blocks, QWidget* parent = nullptr);

    // Whether the block is text (tables and sign grids have their own widgets).
    static bool isText(const LegalBlock& block);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // As wide as the run is laid out, so that the page's size hint asks its height at that width.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // What the height of a block depends on, for a guess without laying the text out.
    struct Extent {
        qsizetype characters;
        qreal size;
        qreal lineHeight;
        int space;
        int inset;
    };

    // Adds a block at the end; the first takes the document's empty first block.
    void append(const BlockLook& look, bool first, int topMargin);
    // Lays the document out for a text width unless it already is.
    void wrapAt(int width) const;
    // Lays the run out for a widget width unless it already was, and returns its height there.
    int measure(int width) const;
    // The width the parent's layout gives its children now.
    int givenWidth() const;
    // A height for a width from the length of the text, with no layout.
    int estimate(int width) const;
    // Sets the muted and primary texts in the colours of the current theme.
    void applyColours();

    // Block numbers of the texts in a colour of the theme, and of the warnings.
    QList<std::pair<int, BlockLook::Colour>> coloured_;
    QList<int> warnings_;
    QList<Extent> extents_;
    int frameSpace_ = 0;
    std::optional<bool> dark_;
    // Heights for the widths asked so far; each costs a layout of the whole run.
    mutable QHash<int, int> heights_;
};
