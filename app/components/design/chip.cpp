#include "components/design/chip.h"

#include "components/design/icon.h"

#include <QEvent>

Chip::Chip(const QString& text, bool on, QWidget* parent)
    : QPushButton(text, parent) {
    setCheckable(true);
    setChecked(on);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setProperty("variant", QStringLiteral("chip"));
    setIconSize(QSize(kMarkSize, kMarkSize));
    paintMark();
}

void Chip::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // A theme switch brings a new palette, and the mark takes its colour.
    if (event->type() == QEvent::PaletteChange)
        paintMark();
}

void Chip::paintMark() {
    // The mark is drawn in the colour of the words on the checked fill.
    const qreal ratio = devicePixelRatioF();
    QIcon mark;
    mark.addPixmap(Icon::pixmap(QStringLiteral("check"),
                                palette().color(QPalette::Active, QPalette::HighlightedText), kMarkSize,
                                ratio),
                   QIcon::Normal, QIcon::On);
    QPixmap room(QSize(kMarkSize, kMarkSize) * ratio);
    room.setDevicePixelRatio(ratio);
    room.fill(Qt::transparent);
    mark.addPixmap(room, QIcon::Normal, QIcon::Off);
    setIcon(mark);
}
