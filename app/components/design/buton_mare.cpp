#include "components/design/buton_mare.h"

#include "components/design/rounded_shadow.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRadius = 18;
constexpr int kPadding = 16;
constexpr int kTile = 44;
constexpr int kTileRadius = 12;
constexpr int kIconSize = 26;
constexpr int kGapAfterTile = 12;
constexpr int kGapAfterTitle = 4;

QFont titleFont() {
    QFont f(Theme::kHeadingFamily);
    f.setPixelSize(22);
    f.setWeight(QFont::Bold);
    return f;
}

QFont subtitleFont() {
    QFont f(Theme::kBodyFamily);
    // 13.5 logical pixels: point sizes take fractions, pixel sizes do not.
    f.setPointSizeF(13.5 * 72.0 / 96.0);
    return f;
}

QPixmap tinted(const QIcon& icon, int size, qreal dpr, const QColor& colour) {
    QPixmap pixmap = icon.pixmap(QSize(size, size), dpr);
    if (pixmap.isNull())
        return pixmap;
    QPainter p(&pixmap);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

} // namespace

ButonMare::ButonMare(const QIcon& icon, const QString& title, const QString& subtitle, bool highlighted,
                     QWidget* parent)
    : QAbstractButton(parent)
    , subtitle_(subtitle)
    , highlighted_(highlighted) {
    setObjectName(QStringLiteral("butonMare"));
    setIcon(icon);
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (highlighted) {
        QColor amber = QColor::fromRgb(kAmber);
        amber.setAlphaF(0.45);
        setGraphicsEffect(new RoundedShadow(amber, QPointF(0, 6), 18, kRadius, this));
    }
}

QRect ButonMare::textBox(int width, const QFont& font, const QString& text) const {
    const QFontMetrics metrics(font);
    return metrics.boundingRect(QRect(0, 0, qMax(1, width - 2 * kPadding), 10000), Qt::TextWordWrap, text);
}

int ButonMare::heightForWidth(int width) const {
    int height = kPadding + kTile + kGapAfterTile + textBox(width, titleFont(), text()).height();
    if (!subtitle_.isEmpty())
        height += kGapAfterTitle + textBox(width, subtitleFont(), subtitle_).height();
    return height + kPadding;
}

QSize ButonMare::sizeHint() const {
    return {240, heightForWidth(240)};
}

QSize ButonMare::minimumSizeHint() const {
    return {120, heightForWidth(120)};
}

void ButonMare::paintEvent(QPaintEvent*) {
    const QColor card = highlighted_ ? QColor::fromRgb(kAmber) : palette().color(QPalette::Base);
    const QColor ink = highlighted_ ? QColor::fromRgb(kInk) : palette().color(QPalette::WindowText);
    const QColor tile = highlighted_ ? QColor::fromRgb(kInk) : QColor::fromRgb(kBrandBlue);
    const QColor glyph = highlighted_ ? QColor::fromRgb(kAmber) : QColor(Qt::white);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(card);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (isDown() || underMouse()) {
        QColor veil = ink;
        veil.setAlphaF(isDown() ? 0.12 : 0.06);
        p.setBrush(veil);
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    if (hasFocus()) {
        p.setPen(QPen(highlighted_ ? ink : palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        p.setPen(Qt::NoPen);
    }

    const QRect tileRect(kPadding, kPadding, kTile, kTile);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(tileRect), kTileRadius, kTileRadius);
    const QPixmap pixmap = tinted(icon(), kIconSize, devicePixelRatioF(), glyph);
    if (!pixmap.isNull()) {
        const QRect iconRect(QPoint(0, 0), QSize(kIconSize, kIconSize));
        p.drawPixmap(iconRect.translated(tileRect.center() - iconRect.center()), pixmap);
    }

    const int textWidth = width() - 2 * kPadding;
    int y = tileRect.bottom() + 1 + kGapAfterTile;
    p.setPen(ink);
    p.setFont(titleFont());
    const QRect title = textBox(width(), titleFont(), text());
    p.drawText(QRect(kPadding, y, textWidth, title.height()), Qt::TextWordWrap, text());
    if (subtitle_.isEmpty())
        return;
    y += title.height() + kGapAfterTitle;
    QColor soft = ink;
    soft.setAlphaF(0.75);
    p.setPen(soft);
    p.setFont(subtitleFont());
    const QRect sub = textBox(width(), subtitleFont(), subtitle_);
    p.drawText(QRect(kPadding, y, textWidth, sub.height()), Qt::TextWordWrap, subtitle_);
}
