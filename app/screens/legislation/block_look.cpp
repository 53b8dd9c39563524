/*
 * Turns the type of a legal block into the look it is set with. Each branch sets only what differs
 * from a default BlockLook, headings share heading(), and a type without a branch of its own
 * becomes an item, with its number if it has one.
 */
#include "screens/legislation/block_look.h"

namespace {
constexpr int kIndentStep = 18;

BlockLook heading(qreal size, int above, int below) {
    BlockLook look;
    look.kind = BlockLook::Kind::Heading;
    look.size = size;
    look.weight = QFont::ExtraBold;
    look.line = 0;
    look.above = above;
    look.below = below;
    return look;
}
} // namespace

BlockLook blockLook(const LegalBlock& block) {
    const QString type = block.type();
    BlockLook look;
    if (type == u"h2") {
        look = heading(20, 24, 4);
    } else if (type == u"h3") {
        look = heading(17.5, 16, 2);
    } else if (type == u"sec") {
        look = heading(19, 22, 2);
    } else if (type == u"prg") {
        look = heading(17.5, 22, 2);
    } else if (type == u"art") {
        look = heading(17.5, 18, 4);
        look.colour = BlockLook::Colour::Primary;
    } else if (type == u"slab") {
        look.kind = BlockLook::Kind::Note;
        look.size = 13.5;
        look.line = 1.4;
        look.above = 2;
        look.colour = BlockLook::Colour::Muted;
    } else if (type == u"atentie") {
        look.kind = BlockLook::Kind::Warning;
        look.weight = QFont::DemiBold;
        look.above = 6;
        look.below = 6;
    } else if (type == u"p") {
        // Paragraph levels count from 0, so level 2 is indented by 36.
        look.indent = block.level() * kIndentStep;
    } else {
        look.kind = BlockLook::Kind::Item;
        look.above = 3;
        look.below = 3;
        // Item levels count from 1: levels 0 and 1 both give 0, level 3 gives 36.
        look.indent = qMax(0, block.level() - 1) * kIndentStep;
        look.number = block.number().value_or(QString());
    }
    // Set last, since heading() returns a new look that would replace a text set earlier.
    look.text = block.text();
    return look;
}
