#include "screens/home/dashboard_header.h"

#include "components/procente/bara_procent.h"
#include "components/procente/inel_procent.h"
#include "components/question_card/ecran_ingust.h"
#include "screens/auth/road_photo.h"
#include "screens/home_shell/shell_rules.h"
#include "ui/font_style.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kNight = QColor::fromRgba(0xFF0A1628);

QLabel* whiteLabel(const QString& text, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

// The readiness ring of the header: 118 pixels wide, 96 on a narrow window.
class ReadinessRing : public QWidget {
public:
    ReadinessRing(double pct, QWidget* parent)
        : QWidget(parent)
        , pct_(pct) {
        setObjectName(QStringLiteral("readinessRing"));
        setAccessibleName(InelProcent::text(pct) + QStringLiteral(" pregătire"));
        setFixedSize(118, 118);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal scale = width() / 118.0;
        p.scale(scale, scale);
        const QRectF ring(5, 5, 108, 108);
        p.setPen(QPen(QColor(255, 255, 255, 38), 10));
        p.drawEllipse(ring);
        const double share = BaraProcent::umplere(pct_);
        if (share > 0) {
            const QColor colour = pct_ >= 85   ? QColor::fromRgba(0xFF3CCB7F)
                                  : pct_ >= 50 ? QColor::fromRgba(0xFFF7B500)
                                               : QColor(Qt::white);
            p.setPen(QPen(colour, 10, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(ring, 90 * 16, -qRound(share * 360 * 16));
        }
        QFont number(Theme::kHeadingFamily);
        number.setPixelSize(30);
        number.setWeight(QFont::ExtraBold);
        p.setPen(Qt::white);
        p.setFont(number);
        p.drawText(QRectF(0, 30, 118, 36), Qt::AlignCenter, InelProcent::text(pct_));
        QFont label(Theme::kBodyFamily);
        label.setPixelSize(13);
        p.setFont(label);
        p.drawText(QRectF(0, 66, 118, 20), Qt::AlignCenter, QStringLiteral("pregătire"));
    }

private:
    double pct_;
};

} // namespace

DashboardHeader::DashboardHeader(const std::optional<QString>& displayName,
                                 const std::optional<Category>& category, double readinessPct,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardHeader"));
    row_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row_->setSpacing(16);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    greeting_ = whiteLabel(greeting(displayName), this);
    greeting_->setObjectName(QStringLiteral("greeting"));
    texts->addWidget(greeting_);
    if (category) {
        QString plate = QStringLiteral("<b>%1</b>").arg(plateLabel(category->code()).toHtmlEscaped());
        if (const std::optional<QString> subtitle =
                categorySubtitle(category->data().value(QLatin1String("name")).toString()))
            plate += QStringLiteral("&nbsp;&nbsp;&nbsp;<small>%1</small>").arg(subtitle->toHtmlEscaped());
        auto* placuta = whiteLabel(plate, this);
        placuta->setObjectName(QStringLiteral("categoryPlate"));
        placuta->setTextFormat(Qt::RichText);
        placuta->setStyleSheet(QStringLiteral("color: white; background: #0A56A3; border: 2px solid white; "
                                              "border-radius: 8px; padding: 4px 10px;"));
        placuta->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        texts->addWidget(placuta, 0, Qt::AlignLeft);
        auto* rules = whiteLabel(category->rules(), this);
        rules->setObjectName(QStringLiteral("categoryRules"));
        texts->addWidget(rules);
    }
    texts->addStretch();
    row_->addLayout(texts, 1);
    ring_ = new ReadinessRing(readinessPct, this);
    row_->addWidget(ring_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    arrange();
}

QString DashboardHeader::greeting(const std::optional<QString>& displayName) {
    QString text = QStringLiteral("Bună");
    if (displayName && !displayName->isEmpty())
        text += QStringLiteral(", ") + *displayName;
    return text + QLatin1Char('!');
}

QString DashboardHeader::plateLabel(const QString& code) {
    if (code == QStringLiteral("REDOBANDIRE"))
        return QStringLiteral("Redobândire");
    if (code == QStringLiteral("TR"))
        return QStringLiteral("Tr");
    return QStringLiteral("Categoria ") + code;
}

void DashboardHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool DashboardHeader::picture() const {
    return window()->width() >= kPictureFrom;
}

void DashboardHeader::arrange() {
    const bool picture = this->picture();
    // Beside the picture the ring needs room: on a narrow window, or a header under 520, it moves
    // below a smaller greeting.
    const bool ringBeside = picture && !ecranIngust(this) && width() >= kRingBesideFrom;
    QFont font(Theme::kHeadingFamily);
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(!picture ? 30 : ringBeside ? 42 : 34);
    const QString style = QStringLiteral("color: white; ") + fontStyle(font);
    if (greeting_->styleSheet() != style)
        greeting_->setStyleSheet(style);
    row_->setDirection(ringBeside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    row_->setContentsMargins(24, picture ? 28 : kBandHeight + 16, 24, 24);
    ring_->setFixedSize(picture ? QSize(118, 118) : QSize(96, 96));
}

void DashboardHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 20, 20);
    p.setClipPath(clip);
    p.fillRect(rect(), kNight);
    const bool wide = picture();
    const QRect area = wide ? rect() : QRect(0, 0, width(), kBandHeight);
    drawRoadPhoto(p, area);
    if (wide) {
        QLinearGradient shade(rect().topLeft(), rect().topRight());
        for (const auto& [at, alpha] : {std::pair{0.0, 0.88}, std::pair{0.5, 0.55}, std::pair{1.0, 0.25}}) {
            QColor c = kNight;
            c.setAlphaF(alpha);
            shade.setColorAt(at, c);
        }
        p.fillRect(rect(), shade);
    }
}
