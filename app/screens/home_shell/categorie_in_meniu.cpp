#include "screens/home_shell/categorie_in_meniu.h"

#include "components/design/icon.h"
#include "screens/home_shell/category_menu.h"
#include "ui/theme.h"

#include <QPainter>

namespace {

constexpr int kPadding = 14;
constexpr int kIcon = 22;

QFont labelFont() {
    QFont font(Theme::kHeadingFamily);
    font.setPixelSize(21);
    font.setWeight(QFont::Bold);
    return font;
}

QFont subtitleFont() {
    QFont font(Theme::kBodyFamily);
    font.setPixelSize(13);
    return font;
}

} // namespace

CategorieInMeniu::CategorieInMeniu(QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("categorieInMeniu"));
    setToolTip(QStringLiteral("Schimbă categoria de permis"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { CategoryMenu::openBelow(this); });
}

void CategorieInMeniu::setCategory(const QString& label, const QString& subtitle) {
    setText(label);
    setAccessibleName(label);
    if (subtitle_ != subtitle) {
        subtitle_ = subtitle;
        updateGeometry();
    }
    update();
}

QSize CategorieInMeniu::sizeHint() const {
    int height = QFontMetrics(labelFont()).height() + 2 * 10;
    if (!subtitle_.isEmpty())
        height += QFontMetrics(subtitleFont()).height();
    return {200, height};
}

void CategorieInMeniu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(QColor::fromRgb(kBlue).lighter(underMouse() || isDown() ? 112 : 100));
    p.setPen(QPen(QColor(255, 255, 255, hasFocus() ? 200 : 90), hasFocus() ? 1.5 : 1));
    p.drawRoundedRect(box, 12, 12);

    const int textWidth = width() - 2 * kPadding - kIcon - 8;
    const QFont label = labelFont();
    const QFontMetrics labelMetrics(label);
    const QFont small = subtitleFont();
    const QFontMetrics smallMetrics(small);
    const int textHeight = labelMetrics.height() + (subtitle_.isEmpty() ? 0 : smallMetrics.height());
    int y = (height() - textHeight) / 2;
    p.setFont(label);
    p.setPen(Qt::white);
    p.drawText(QRect(kPadding, y, textWidth, labelMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               labelMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    if (!subtitle_.isEmpty()) {
        y += labelMetrics.height();
        p.setFont(small);
        p.setPen(QColor(255, 255, 255, 200));
        p.drawText(QRect(kPadding, y, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   smallMetrics.elidedText(subtitle_, Qt::ElideRight, textWidth));
    }
    p.drawPixmap(width() - kPadding - kIcon, (height() - kIcon) / 2,
                 Icon::pixmap(QStringLiteral("unfold_more"), Qt::white, kIcon, devicePixelRatioF()));
}
