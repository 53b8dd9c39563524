/*
 * Shows one picture in a black frameless dialog laid over its parent window. The constructor
 * builds the view, the failure label and the close button, then starts load(), which fills the
 * view or switches to the label once the download ends. An event filter on the viewport turns
 * wheel, pinch and clicks into zooming and closing; the same filter on the parent window keeps the
 * dialog aligned with it. zoom_ mirrors the scale of the view, so fit() and zoomBy() must change
 * both together.
 */
#include "components/question_card/full_screen_picture.h"

#include "components/design/icon.h"
#include "components/question_card/load_picture.h"
#include "ui/plain_label.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QGestureEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QPinchGesture>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr qreal kMaxZoom = 8;
constexpr int kCloseMargin = 8;
constexpr int kCloseSize = 40;
} // namespace

FullScreenPicture::FullScreenPicture(QWidget* window, QUrl url)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    , view_(new QGraphicsView(this))
    , item_(new QGraphicsPixmapItem)
    , failed_(new PlainLabel(QStringLiteral("Imaginea nu s-a încărcat."), this))
    , close_(new QToolButton(this)) {
    setObjectName(QStringLiteral("pozaEcranComplet"));
    setStyleSheet(QStringLiteral("QDialog#pozaEcranComplet { background: black; }"));
    setAutoFillBackground(true);

    auto* scene = new QGraphicsScene(view_);
    scene->addItem(item_);
    item_->setTransformationMode(Qt::SmoothTransformation);
    view_->setScene(scene);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setBackgroundBrush(Qt::black);
    view_->setStyleSheet(QStringLiteral("background: black; border: none;"));
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setDragMode(QGraphicsView::ScrollHandDrag);
    view_->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view_->setRenderHint(QPainter::SmoothPixmapTransform);
    view_->viewport()->grabGesture(Qt::PinchGesture);
    // Mouse, wheel and gesture events go to the viewport, not to the view, so the filter has to
    // sit there.
    view_->viewport()->installEventFilter(this);

    failed_->setObjectName(QStringLiteral("pozaEsuata"));
    failed_->setAlignment(Qt::AlignCenter);
    failed_->setStyleSheet(QStringLiteral("color: white; background: black; font-size: 16px;"));

    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The first widget added is the current one, so the empty black view shows while the picture
    // loads.
    stack->addWidget(view_);
    stack->addWidget(failed_);

    close_->setObjectName(QStringLiteral("inchidePoza"));
    close_->setToolTip(QStringLiteral("Închide"));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setFixedSize(kCloseSize, kCloseSize);
    close_->setIconSize(QSize(24, 24));
    close_->setIcon(Icon::icon(QStringLiteral("close"), Qt::white, 24, devicePixelRatioF()));
    close_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,0.24); border: none; "
                                         "border-radius: %1px; }")
                              .arg(kCloseSize / 2));
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);

    window->installEventFilter(this);
    coverWindow();
    load(std::move(url));
}

QCoro::Task<> FullScreenPicture::load(QUrl url) {
    // The dialog may be deleted while the download is awaited; self then turns null and no member
    // is touched.
    QPointer<FullScreenPicture> self(this);
    const QImage image = co_await loadPicture(std::move(url));
    if (!self)
        co_return;
    if (image.isNull()) {
        static_cast<QStackedLayout*>(layout())->setCurrentWidget(failed_);
    } else {
        item_->setPixmap(QPixmap::fromImage(image));
        view_->scene()->setSceneRect(item_->boundingRect());
        fit();
    }
    // The stack raises the page it switches to, which would cover the button.
    close_->raise();
}

void FullScreenPicture::coverWindow() {
    setGeometry(parentWidget()->geometry());
}

void FullScreenPicture::fit() {
    if (item_->pixmap().isNull())
        return;
    // fitInView() replaces any earlier scaling, so a resize returns the view to the fitted size
    // and zoom_ to 1.
    view_->fitInView(item_, Qt::KeepAspectRatio);
    zoom_ = 1;
}

void FullScreenPicture::zoomBy(qreal factor) {
    // From 7, a factor of 1.2 gives 8.4, held to 8; at the other end the fitted size, 1, is the
    // floor.
    const qreal target = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
    if (item_->pixmap().isNull() || qFuzzyCompare(target, zoom_))
        return;
    // scale() multiplies the current transform, so it takes the ratio: from 7 to 8 it is 8 / 7.
    view_->scale(target / zoom_, target / zoom_);
    zoom_ = target;
}

void FullScreenPicture::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    close_->move(width() - kCloseMargin - close_->width(), kCloseMargin);
    close_->raise();
    fit();
}

bool FullScreenPicture::eventFilter(QObject* watched, QEvent* event) {
    // Handled first and passed on, or the window's own wheel and mouse events would reach the
    // switch below.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            coverWindow();
        return false;
    }
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // An angle delta of 120 gives a factor of about 1.2, and -120 its inverse, so opposite
        // turns within the limits cancel out.
        zoomBy(std::pow(1.0015, wheel->angleDelta().y()));
        return true;
    }
    case QEvent::Gesture: {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // scaleFactor() is the change since the last update, so successive steps multiply up.
            zoomBy(pinch->scaleFactor());
            gestures->accept(pinch);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
    case QEvent::MouseButtonRelease: {
        // A click (no drag) on the picture closes the viewer; a drag only pans.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool click = (at - pressedAt_).manhattanLength() < QApplication::startDragDistance();
        // The close is queued, so the view finishes handling the release before the dialog closes
        // and may be deleted.
        if (click && !item_->pixmap().isNull() && item_->contains(view_->mapToScene(at)))
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        return false;
    }
    default:
        return false;
    }
}

QCoro::Task<> arataPozaPeTotEcranul(QWidget* context, QUrl url) {
    QPointer<FullScreenPicture> viewer = new FullScreenPicture(context->window(), std::move(url));
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->open();
    // destroyed also fires when the window goes first, so the caller is never left waiting.
    co_await qCoro(viewer.data(), &QObject::destroyed);
}
