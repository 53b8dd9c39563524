#pragma once

#include "api/legal_block.h"

#include <QFont>
#include <QString>

// How a text block of a law or page is set: one row of the block table of the reader.
struct BlockLook {
    enum class Kind { Heading, Note, Warning, Paragraph, Item };
    enum class Colour { Normal, Primary, Muted };

    Kind kind = Kind::Paragraph;
    qreal size = 16;
    QFont::Weight weight = QFont::Normal;
    // Line height as a multiple of the text size; 0 keeps the font's own.
    qreal line = 1.5;
    int above = 4;
    int below = 4;
    int indent = 0;
    Colour colour = Colour::Normal;
    // The number of an item, shown in bold and one space before the text; empty for other kinds.
    QString number;
    QString text;
};

// The look of a text block ("tabel" and "semne" are drawn by their own components). The type
// compares exactly; a type outside the table is a numbered item.
BlockLook blockLook(const LegalBlock& block);
