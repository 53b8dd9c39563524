#include "components/common/dimmed_dialog.h"

#include "ui/notices.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kRadius = 28;
// The least room between the box and the window's edges.
constexpr int kMargin = 24;
// Black at 54 %, as dialogs dim what lies under them.
constexpr int kCoverAlpha = 138;

} // namespace

DimmedDialog::DimmedDialog(QWidget* window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    , box_(new QWidget(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    box_->setObjectName(QStringLiteral("dialogBox"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(box_, 0, 0, Qt::AlignCenter);
    window->installEventFilter(this);
    coverWindow();
}

DimmedDialog::~DimmedDialog() {
    giveNoticesBack();
}

void DimmedDialog::coverWindow() {
    QWidget* window = parentWidget();
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

bool DimmedDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            coverWindow();
        // The window repaints: the cover shows it anew.
        if (isVisible() && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Resize)) {
            windowChanged_ = true;
            update();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DimmedDialog::showEvent(QShowEvent* event) {
    notices_ = Notices::of(parentWidget());
    if (notices_) {
        noticesHome_ = notices_->parentWidget();
        notices_->setHost(this);
    }
    windowChanged_ = true;
    QDialog::showEvent(event);
}

void DimmedDialog::hideEvent(QHideEvent* event) {
    giveNoticesBack();
    QDialog::hideEvent(event);
}

void DimmedDialog::giveNoticesBack() {
    if (notices_ && noticesHome_ && notices_->parentWidget() == this)
        notices_->setHost(noticesHome_);
    notices_ = nullptr;
}

bool DimmedDialog::beside(const QMouseEvent* event) const {
    return event->button() == Qt::LeftButton && !box_->geometry().contains(event->position().toPoint());
}

void DimmedDialog::mousePressEvent(QMouseEvent* event) {
    // A press inside the box reaches here only from its empty parts, which are part of the box.
    pressedBeside_ = beside(event);
    if (pressedBeside_)
        event->accept();
    else
        QDialog::mousePressEvent(event);
}

void DimmedDialog::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressedBeside_ && beside(event);
    pressedBeside_ = false;
    if (click)
        reject();
    else
        QDialog::mouseReleaseEvent(event);
}

void DimmedDialog::paintEvent(QPaintEvent*) {
    if (windowChanged_) {
        windowPicture_ = parentWidget()->grab();
        windowChanged_ = false;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, windowPicture_);
    p.fillRect(rect(), QColor(0, 0, 0, kCoverAlpha));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Window));
    p.drawRoundedRect(QRectF(box_->geometry()), kRadius, kRadius);
}
