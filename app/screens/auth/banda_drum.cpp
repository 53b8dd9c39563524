#include "screens/auth/banda_drum.h"

#include "components/design/placuta.h"
#include "components/design/sigla.h"
#include "screens/auth/road_photo.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRadius = 16;

QLabel* whiteLabel(const QString& text, int pixelSize, int weight, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; font-family: \"%1\"; "
                                        "font-size: %2px; font-weight: %3;")
                             .arg(Theme::kHeadingFamily)
                             .arg(pixelSize)
                             .arg(weight));
    return label;
}

} // namespace

BandaDrum::BandaDrum(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("roadBanner"));
    setFixedHeight(kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 18);
    layout->setSpacing(10);
    layout->addStretch();

    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    brand->addWidget(new Sigla(34, this));
    brand->addWidget(whiteLabel(QStringLiteral("Velmora"), 28, 800, this));
    brand->addStretch();
    layout->addLayout(brand);

    auto* season = whiteLabel(yearSpan(QDate::currentDate()), 17, 700, this);
    season->setObjectName(QStringLiteral("season"));
    layout->addWidget(
        new Placuta(season, QColor::fromRgb(Sigla::kBrandBlue), 10, QMargins(10, 2, 10, 2), this), 0,
        Qt::AlignLeft);
}

void BandaDrum::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(clip);
    paintRoadPhoto(
        p, rect(),
        {{0.0, QColor(4, 14, 32, 20)}, {0.5, QColor(4, 14, 32, 90)}, {1.0, QColor(4, 14, 32, 225)}});
}
