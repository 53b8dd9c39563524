#include "screens/account/account_row.h"

#include "components/design/icon.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

AccountRow::AccountRow(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent,
                       QWidget* trailing)
    : AccountRow(icon, QPalette::WindowText, title, subtitle, parent, trailing) {}

AccountRow::AccountRow(const QString& icon, QPalette::ColorRole iconColour, const QString& title,
                       const QString& subtitle, QWidget* parent, QWidget* trailing)
    : QFrame(parent)
    , iconName_(icon)
    , iconColour_(iconColour)
    , icon_(new PlainLabel(this)) {
    paintIcon();
    setProperty("listTile", true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    icon_->setFixedSize(24, 24);
    // A compact row (no icon name) keeps no room for one.
    if (iconName_.isEmpty())
        icon_->hide();
    layout->addWidget(icon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new PlainLabel(title, this);
    title_->setObjectName(QStringLiteral("rowTitle"));
    title_->setWordWrap(true);
    texts->addWidget(title_);
    subtitle_ = new PlainLabel(subtitle, this);
    subtitle_->setObjectName(QStringLiteral("rowSubtitle"));
    subtitle_->setProperty("muted", true);
    subtitle_->setWordWrap(true);
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(subtitle_);
    layout->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(this);
        layout->addWidget(trailing);
    }
}

void AccountRow::paintIcon() {
    if (iconName_.isEmpty())
        return;
    icon_->setPixmap(Icon::pixmap(iconName_, palette().color(iconColour_), 24, devicePixelRatioF()));
}

void AccountRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        paintIcon();
    QFrame::changeEvent(event);
}

QString AccountRow::title() const {
    return title_->text();
}

QString AccountRow::subtitle() const {
    return subtitle_->text();
}

void AccountRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated();
    QFrame::mouseReleaseEvent(event);
}

void AccountRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT activated();
        return;
    }
    QFrame::keyPressEvent(event);
}
