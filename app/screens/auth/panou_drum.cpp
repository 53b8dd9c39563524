#include "screens/auth/panou_drum.h"

#include "components/design/icon.h"
#include "components/design/placuta.h"
#include "components/design/sigla.h"
#include "screens/auth/road_photo.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb kAmber = 0xFFF7B500;

QLabel* whiteLabel(const QString& text, const QString& family, int pixelSize, int weight, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; font-family: \"%1\"; "
                                        "font-size: %2px; font-weight: %3;")
                             .arg(family)
                             .arg(pixelSize)
                             .arg(weight));
    return label;
}

QWidget* featureLine(const QString& text, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* mark = new PlainLabel(line);
    mark->setPixmap(Icon::pixmap(QStringLiteral("check_circle"), QColor::fromRgb(kAmber), 24,
                                 parent->devicePixelRatioF(), Icon::Style::Filled));
    layout->addWidget(mark, 0, Qt::AlignTop);
    layout->addWidget(whiteLabel(text, Theme::kBodyFamily, 18, 500, line), 1);
    return line;
}

} // namespace

PanouDrum::PanouDrum(QWidget* parent)
    : QWidget(parent)
    , brandRow_(new QWidget(this)) {
    setObjectName(QStringLiteral("roadPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(56, 40, 56, 56);
    layout->setSpacing(0);

    auto* brand = new QHBoxLayout(brandRow_);
    brand->setContentsMargins(0, 0, 0, 0);
    brand->setSpacing(12);
    brand->addWidget(new Sigla(40, brandRow_));
    brand->addWidget(whiteLabel(QStringLiteral("Velmora"), Theme::kHeadingFamily, 26, 800, brandRow_));
    brandRow_->setObjectName(QStringLiteral("brandRow"));
    brandRow_->setCursor(Qt::PointingHandCursor);
    brandRow_->installEventFilter(this);
    layout->addWidget(brandRow_, 0, Qt::AlignLeft);
    layout->addStretch();

    layout->addWidget(whiteLabel(QStringLiteral("Velmora"), Theme::kHeadingFamily, 76, 800, this));
    layout->addSpacing(14);
    auto* season = whiteLabel(yearSpan(QDate::currentDate()), Theme::kHeadingFamily, 22, 700, this);
    season->setObjectName(QStringLiteral("season"));
    season->setWordWrap(false);
    layout->addWidget(
        new Placuta(season, QColor::fromRgb(Sigla::kBrandBlue), 12, QMargins(12, 4, 12, 4), this), 0,
        Qt::AlignLeft);
    layout->addSpacing(28);
    for (const char* text :
         {"Toate întrebările de examen, cu explicația fiecărui răspuns",
          "Simularea ca la sală: același timp, aceleași reguli", "Progresul tău, capitol cu capitol"}) {
        layout->addWidget(featureLine(QString::fromUtf8(text), this));
        layout->addSpacing(14);
    }
}

void PanouDrum::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Dark at the bottom, where the white text sits, lighter at the top to show the road.
    paintRoadPhoto(
        p, rect(),
        {{0.0, QColor(4, 14, 32, 150)}, {0.45, QColor(4, 14, 32, 110)}, {1.0, QColor(4, 14, 32, 235)}});
}

bool PanouDrum::eventFilter(QObject* watched, QEvent* event) {
    if (watched == brandRow_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT firstPageRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
