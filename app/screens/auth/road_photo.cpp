#include "screens/auth/road_photo.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

// The photo decoded at the smallest of the JPEG decoder's own scales (a quarter, a half, whole)
// that still covers a box of `deviceBox` pixels: the whole 2400 × 1000 picture takes 9.6 MB, which
// a band or the dashboard's header does not need. A larger box decodes it again; a smaller one
// keeps what is there.
const QPixmap& photoCovering(const QSize& deviceBox) {
    static const QString path = QStringLiteral(":/img/drum.jpg");
    static const QSize whole = QImageReader(path).size();
    static QPixmap photo;
    static int divisor = 0;
    const QSize cover = whole.scaled(deviceBox, Qt::KeepAspectRatioByExpanding);
    int needed = 1;
    for (const int d : {4, 2}) {
        if (whole.width() / d >= cover.width() && whole.height() / d >= cover.height()) {
            needed = d;
            break;
        }
    }
    if (divisor == 0 || needed < divisor) {
        QImageReader reader(path);
        reader.setScaledSize(whole / needed);
        photo = QPixmap::fromImage(reader.read());
        divisor = needed;
    }
    return photo;
}

} // namespace

void drawRoadPhoto(QPainter& painter, const QRect& box) {
    const QPixmap& photo = photoCovering(box.size() * painter.device()->devicePixelRatioF());
    const QSize scaled = photo.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // Crop around the centre so the road stays in view at any aspect ratio.
    const QSizeF cut(photo.width() * double(box.width()) / scaled.width(),
                     photo.height() * double(box.height()) / scaled.height());
    const QRectF source(QPointF((photo.width() - cut.width()) / 2, (photo.height() - cut.height()) / 2), cut);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(box), photo, source);
}

void paintRoadPhoto(QPainter& painter, const QRect& box, const QGradientStops& shade) {
    drawRoadPhoto(painter, box);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setStops(shade);
    painter.fillRect(box, gradient);
}

QString yearSpan(const QDate& today) {
    return QStringLiteral("%1–%2").arg(today.year()).arg(today.year() + 1);
}
