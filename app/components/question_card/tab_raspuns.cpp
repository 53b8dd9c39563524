#include "components/question_card/tab_raspuns.h"

#include "components/design/icon.h"
#include "components/question_card/ton_carte.h"
#include "ui/font_style.h"
#include "ui/theme.h"

#include <QPainter>

namespace {
constexpr int kHeight = 44;
constexpr int kIcon = 20;
constexpr int kAnimationMs = 200;

} // namespace

TabRaspuns::TabRaspuns(QString icon, const QString& label, bool selected, std::function<void()> onTap,
                       QWidget* parent)
    : QAbstractButton(parent)
    , icon_(std::move(icon)) {
    setText(label);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold(Theme::kBodyFamily);
    bold.setWeight(QFont::DemiBold);
    bold.setPixelSize(15);
    setStyleSheet(fontStyle(bold));
    animation_.setDuration(kAnimationMs);
    animation_.setStartValue(selected ? 1.0 : 0.0);
    animation_.setEndValue(selected ? 1.0 : 0.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void TabRaspuns::setSelected(bool selected) {
    if (selected == isChecked())
        return;
    setChecked(selected);
    const qreal from = animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toReal()
                                                                         : (selected ? 0.0 : 1.0);
    animation_.stop();
    animation_.setStartValue(from);
    animation_.setEndValue(selected ? 1.0 : 0.0);
    animation_.start();
}

QSize TabRaspuns::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + kIcon + 40, kHeight};
}

void TabRaspuns::paintEvent(QPaintEvent*) {
    const TonCarte ton = TonCarte::of(this);
    const qreal t = animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toReal()
                                                                      : (isChecked() ? 1.0 : 0.0);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor border = TonCarte::mix(ton.neutralBorder(), ton.blue(), t);
    p.setPen(QPen(border, 1.5));
    p.setBrush(TonCarte::mix(ton.surface(), ton.blue(), t));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);

    const QColor iconColour = TonCarte::mix(ton.blue(), Qt::white, t);
    const QColor labelColour = TonCarte::mix(ton.text(), Qt::white, t);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int total = kIcon + 8 + textWidth;
    const int x = (width() - total) / 2;
    p.drawPixmap(x, (height() - kIcon) / 2, Icon::pixmap(icon_, iconColour, kIcon, devicePixelRatioF()));
    p.setPen(labelColour);
    p.drawText(QRect(x + kIcon + 8, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
