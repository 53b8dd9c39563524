#include "components/video_youtube/video_tile.h"

#include "components/design/icon.h"
#include "components/question_card/load_picture.h"
#include "platform/url_opener.h"
#include "ui/plain_label.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr qreal kRadius = 12;
constexpr int kPlayIcon = 46;
constexpr int kBadge = 72;
} // namespace

VideoTile::VideoTile(QUrl target, std::optional<QUrl> thumbnail, QWidget* parent)
    : QAbstractButton(parent)
    , target_(std::move(target)) {
    setObjectName(QStringLiteral("placaVideo"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Video"));
    setToolTip(PlainLabel::asToolTip(target_.toString()));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The result of opening the browser is not reported.
    connect(this, &QAbstractButton::clicked, this, [this] { openUrl(target_); });
    if (thumbnail)
        load(*thumbnail);
}

QCoro::Task<> VideoTile::load(QUrl url) {
    QPointer<VideoTile> self(this);
    const QImage image = co_await loadPicture(std::move(url));
    if (!self)
        co_return;
    image_ = image;
    update();
}

void VideoTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(rect(), kRadius, kRadius);
    p.setClipPath(shape);
    p.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        // Cover: scale to fill the tile, centred, cropping the overflow.
        const QSizeF cover = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover),
                    image_);
    }
    if (isDown())
        p.fillRect(rect(), QColor(255, 255, 255, 40));
    else if (underMouse())
        p.fillRect(rect(), QColor(255, 255, 255, 20));
    const QRectF badge(QPointF((width() - kBadge) / 2.0, (height() - kBadge) / 2.0), QSizeF(kBadge, kBadge));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 153));
    p.drawEllipse(badge);
    const QPointF at = badge.center() - QPointF(kPlayIcon / 2.0, kPlayIcon / 2.0);
    p.drawPixmap(at, Icon::pixmap(QStringLiteral("play_arrow"), Qt::white, kPlayIcon, devicePixelRatioF()));
}
