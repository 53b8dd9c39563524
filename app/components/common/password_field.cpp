#include "components/common/password_field.h"

#include "ui/plain_label.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// An eye outline with its pupil, crossed out when asked; drawn so it follows the palette.
QIcon eyeIcon(const QColor& colour, bool crossed) {
    constexpr int kSize = 48;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath eye;
    eye.moveTo(5, 24);
    eye.quadTo(24, 4, 43, 24);
    eye.quadTo(24, 44, 5, 24);
    p.drawPath(eye);
    p.drawEllipse(QPointF(24, 24), 6.5, 6.5);
    if (crossed)
        p.drawLine(QPointF(9, 7), QPointF(39, 41));
    return QIcon(pixmap);
}

} // namespace

PasswordField::PasswordField(const QString& label, const QStringList& autofillHints, QWidget* parent)
    : QWidget(parent)
    , field_(new QLineEdit(this))
    , toggle_(new QAction(this)) {
    setObjectName(QStringLiteral("passwordField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* caption = new PlainLabel(label, this);
    caption->setProperty("muted", true);
    caption->setBuddy(field_);
    layout->addWidget(caption);
    layout->addWidget(field_);

    field_->setObjectName(QStringLiteral("password"));
    field_->setAccessibleName(label);
    // Autofill hints have no desktop counterpart; they stay as the field's description.
    field_->setAccessibleDescription(autofillHints.join(QLatin1Char(' ')));
    field_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    toggle_->setObjectName(QStringLiteral("togglePassword"));
    field_->addAction(toggle_, QLineEdit::TrailingPosition);
    connect(toggle_, &QAction::triggered, this, [this] { setTextHidden(!isTextHidden()); });
    connect(field_, &QLineEdit::returnPressed, this, &PasswordField::submitted);
    setTextHidden(true);
}

QString PasswordField::text() const {
    return field_->text();
}

void PasswordField::setText(const QString& text) {
    field_->setText(text);
}

bool PasswordField::isTextHidden() const {
    return field_->echoMode() == QLineEdit::Password;
}

void PasswordField::setTextHidden(bool hidden) {
    field_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    toggle_->setIcon(eyeIcon(palette().color(QPalette::PlaceholderText), !hidden));
    toggle_->setToolTip(hidden ? QStringLiteral("Arată parola") : QStringLiteral("Ascunde parola"));
}

void PasswordField::changeEvent(QEvent* event) {
    // The eye follows the theme.
    if (event->type() == QEvent::PaletteChange)
        setTextHidden(isTextHidden());
    QWidget::changeEvent(event);
}
