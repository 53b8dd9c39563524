/*
 * Draws a label's text over a rounded box it paints itself. An unset colour is resolved on each
 * read, so it follows the card's current tone.
 */
#include "components/question_card/eticheta_carte.h"

#include "components/question_card/ton_carte.h"
#include "ui/font_style.h"
#include "ui/theme.h"

#include <QPainter>

EtichetaCarte::EtichetaCarte(const QString& text, std::optional<QColor> colour, QWidget* parent)
    : PlainLabel(text, parent)
    , colour_(colour) {
    setObjectName(QStringLiteral("etichetaCarte"));
    // The style sheet's font takes the letter spacing from this one.
    QFont font(Theme::kHeadingFamily);
    font.setBold(true);
    font.setPixelSize(16);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    setFont(font);
    setStyleSheet(QStringLiteral("color: white; background: transparent; padding: 4px 10px; ") +
                  fontStyle(font));
    // Maximum keeps the layout from stretching the box beyond the text and its padding.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void EtichetaCarte::setColour(std::optional<QColor> colour) {
    colour_ = colour;
    update();
}

QColor EtichetaCarte::colour() const {
    return colour_.value_or(TonCarte::of(this).blue());
}

void EtichetaCarte::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before PlainLabel::paintEvent() paints on top, as a widget
        // takes one active painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour());
        p.drawRoundedRect(rect(), 6, 6);
    }
    PlainLabel::paintEvent(event);
}
