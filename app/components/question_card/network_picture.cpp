#include "components/question_card/network_picture.h"

#include "components/design/icon.h"
#include "components/question_card/full_screen_picture.h"
#include "components/question_card/load_picture.h"
#include "components/question_card/ton_carte.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>

namespace {
constexpr qreal kRadius = 8;
constexpr int kBadgeIcon = 18;
constexpr int kBadgePadding = 4;
constexpr int kBadgeMargin = 6;
const QString kFailed = QStringLiteral("Imaginea nu s-a încărcat.");
} // namespace

NetworkPicture::NetworkPicture(QUrl url, qreal maxHeight, bool zoom, QWidget* parent)
    : QWidget(parent)
    , url_(std::move(url))
    , maxHeight_(maxHeight)
    , zoom_(zoom) {
    setObjectName(QStringLiteral("poza"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumHeight(qCeil(maxHeight));
    if (zoom_) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Mărește poza pe tot ecranul"));
    }
    setAccessibleName(QStringLiteral("Poza întrebării"));
    load();
}

QCoro::Task<> NetworkPicture::load() {
    QPointer<NetworkPicture> self(this);
    const QImage image = co_await loadPicture(url_);
    if (!self)
        co_return;
    if (image.isNull()) {
        failed_ = true;
    } else {
        image_ = image;
        const qreal raport = qreal(image.width()) / image.height();
        if (raport > 0 && !qFuzzyCompare(raport, raport_))
            raport_ = raport;
    }
    updateGeometry();
    update();
    Q_EMIT settled();
}

int NetworkPicture::heightForWidth(int width) const {
    if (failed_)
        return qMin(qCeil(maxHeight_), fontMetrics().height() * 3);
    return qMin(qCeil(maxHeight_), qCeil(width / raport_));
}

QSize NetworkPicture::sizeHint() const {
    const int height = qMin(qCeil(maxHeight_), 300);
    return {qCeil(height * raport_), height};
}

QRectF NetworkPicture::fitted(QSizeF box) const {
    box.setHeight(qMin(box.height(), maxHeight_));
    const QSizeF size = QSizeF(raport_, 1).scaled(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - size.width()) / 2, 0), size);
}

QRectF NetworkPicture::zonaPoza() const {
    return fitted(size());
}

void NetworkPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (failed_) {
        p.setPen(TonCarte::of(this).muted());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, kFailed);
        return;
    }
    if (image_.isNull())
        return;
    const QRectF zone = zonaPoza();
    QPainterPath clip;
    clip.addRoundedRect(zone, kRadius, kRadius);
    p.setClipPath(clip);
    p.drawImage(zone, image_);
    if (!zoom_)
        return;
    const qreal side = kBadgeIcon + 2 * kBadgePadding;
    const QRectF badge(zone.right() - kBadgeMargin - side, zone.bottom() - kBadgeMargin - side, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 153));
    p.drawRoundedRect(badge, 6, 6);
    p.drawPixmap(badge.topLeft() + QPointF(kBadgePadding, kBadgePadding),
                 Icon::pixmap(QStringLiteral("zoom_in"), Qt::white, kBadgeIcon, devicePixelRatioF()));
}

void NetworkPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (zoom_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        arataPozaPeTotEcranul(this, url_);
    QWidget::mouseReleaseEvent(event);
}
