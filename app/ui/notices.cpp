#include "ui/notices.h"

#include "ui/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
constexpr int kMaxWidth = 640;
constexpr int kMargin = 16;
} // namespace

Notices::Notices(QWidget* host)
    : QWidget(host)
    , label_(new PlainLabel(this)) {
    setObjectName(QStringLiteral("notice"));
    setAttribute(Qt::WA_StyledBackground);
    label_->setObjectName(QStringLiteral("noticeText"));
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(label_);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    host->installEventFilter(this);
    hide();
}

Notices* Notices::of(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const QWidget* window = widget->window();
    // A dialog's notices go to the main window below it.
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window->findChild<Notices*>(QStringLiteral("notice"));
}

void Notices::show(const QString& text, int durationMs) {
    label_->setText(text);
    place();
    QWidget::show();
    raise();
    timer_.start(durationMs);
}

void Notices::setHost(QWidget* host) {
    const bool shown = isVisible();
    parentWidget()->removeEventFilter(this);
    setParent(host);
    host->installEventFilter(this);
    if (shown) {
        place();
        QWidget::show();
        raise();
    }
}

QString Notices::text() const {
    return isVisible() ? label_->text() : QString();
}

bool Notices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void Notices::place() {
    const QRect area = parentWidget()->rect();
    const int width = qMin(kMaxWidth, area.width() - 2 * kMargin);
    setFixedWidth(width);
    adjustSize();
    move(area.center().x() - width / 2, area.bottom() - height() - kMargin);
}
