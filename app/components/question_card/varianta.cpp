#include "components/question_card/varianta.h"

#include "components/common/eticheta_masurata.h"
#include "components/design/icon.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/restyle.h"
#include "ui/font_style.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kAnimationMs = 150;
constexpr int kIconSize = 24;

// The option's text: the tone's colour, 16 pixels, 15 on a narrow window.
QString textStyle(const TonCarte& ton, bool narrow) {
    QFont font(Theme::kBodyFamily);
    font.setPixelSize(narrow ? 15 : 16);
    return QStringLiteral("color: %1; background: transparent; ").arg(ton.text().name()) + fontStyle(font);
}

} // namespace

Varianta::Varianta(QString letter, QString text, bool selected, std::function<void()> onTap,
                   std::optional<bool> verdict, QWidget* parent)
    : QAbstractButton(parent)
    , letter_(std::move(letter))
    , text_(new EtichetaMasurata(text, this))
    , letterBox_(new QWidget(this))
    , icon_(new PlainLabel(this)) {
    setCheckable(true);
    setOption(letter_, text);
    text_->setWordWrap(true);
    for (QWidget* child : {static_cast<QWidget*>(text_), letterBox_, static_cast<QWidget*>(icon_)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setFixedSize(kIconSize, kIconSize);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->addWidget(letterBox_, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    animation_.setDuration(kAnimationMs);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_)
            onTap_();
    });
    applySizes();
    setInputs(selected, std::move(onTap), verdict, false);
}

void Varianta::setOption(QString letter, const QString& text) {
    letter_ = std::move(letter);
    setObjectName(QStringLiteral("varianta") + letter_);
    setAccessibleName(letter_ + QStringLiteral(". ") + text);
    setText(text);
    text_->setText(text);
}

void Varianta::setInputs(bool selected, std::function<void()> onTap, std::optional<bool> verdict,
                         bool animate) {
    selected_ = selected;
    onTap_ = std::move(onTap);
    verdict_ = verdict;
    const bool enabled = bool(onTap_);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setChecked(selected);
    refresh(animate);
}

Varianta::Stare Varianta::stare(bool selected, bool enabled, bool hovered, std::optional<bool> verdict) {
    if (verdict)
        return *verdict ? Stare::Corecta : Stare::Gresita;
    if (selected)
        return Stare::Selectata;
    if (enabled && hovered)
        return Stare::Hover;
    return Stare::Idle;
}

Varianta::Stare Varianta::stare() const {
    return stare(selected_, isEnabled(), hovered_, verdict_);
}

Varianta::Culori Varianta::culori(Stare stare, TonCarte ton) {
    switch (stare) {
    case Stare::Corecta:
        return {ton.green(), ton.overSurface(ton.green(), 0.10), ton.green(),
                Qt::white,   QStringLiteral("check_circle"),     ton.green()};
    case Stare::Gresita:
        return {ton.red(), ton.overSurface(ton.red(), 0.09), ton.red(),
                Qt::white, QStringLiteral("cancel"),         ton.red()};
    case Stare::Selectata:
        return {ton.blue(), ton.blueTint(), ton.blue(), Qt::white, {}, {}};
    case Stare::Hover:
        return {ton.blue(), ton.blueTint(), ton.neutralFill(), ton.text(), {}, {}};
    case Stare::Idle:
        return {ton.neutralBorder(), ton.surface(), ton.neutralFill(), ton.text(), {}, {}};
    }
    return {};
}

Varianta::Culori Varianta::shown() const {
    if (animation_.state() != QAbstractAnimation::Running)
        return to_;
    const qreal t = animation_.currentValue().toReal();
    Culori shown = to_;
    shown.border = TonCarte::mix(from_.border, to_.border, t);
    shown.background = TonCarte::mix(from_.background, to_.background, t);
    shown.letterBox = TonCarte::mix(from_.letterBox, to_.letterBox, t);
    shown.letter = TonCarte::mix(from_.letter, to_.letter, t);
    return shown;
}

void Varianta::refresh(bool animate) {
    const TonCarte ton = TonCarte::of(this);
    const Culori target = culori(stare(), ton);
    // Pages update the card on every redraw (a countdown ticks each second): the same state lets
    // a running change go on.
    if (animate && target == to_)
        return;
    from_ = animate ? shown() : target;
    to_ = target;
    animation_.stop();
    if (animate)
        animation_.start();
    restyle(text_, textStyle(ton, narrow_));
    icon_->setVisible(!target.icon.isEmpty());
    if (!target.icon.isEmpty())
        icon_->setPixmap(Icon::pixmap(target.icon, target.iconColour, kIconSize, devicePixelRatioF()));
    update();
}

void Varianta::applySizes() {
    const bool narrow = ecranIngust(this);
    narrow_ = narrow;
    const int box = narrow ? 24 : 28;
    letterBox_->setFixedSize(box, box);
    restyle(text_, textStyle(TonCarte::of(this), narrow));
    layout()->setContentsMargins(narrow ? QMargins(10, 8, 10, 8) : QMargins(14, 11, 14, 11));
}

// The letter box takes no mouse events of its own, so its tooltip is shown from here.
bool Varianta::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractButton::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (letterBox_->geometry().contains(help->pos())) {
        QToolTip::showText(help->globalPos(), keyTip(), this, letterBox_->geometry());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void Varianta::paintEvent(QPaintEvent*) {
    const Culori colours = shown();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.border, 2));
    p.setBrush(colours.background);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);

    const QRectF box = letterBox_->geometry();
    p.setPen(Qt::NoPen);
    p.setBrush(colours.letterBox);
    p.drawRoundedRect(box, 6, 6);
    QFont font(Theme::kHeadingFamily);
    font.setBold(true);
    font.setPixelSize(qRound(box.height() * 0.62));
    p.setFont(font);
    p.setPen(colours.letter);
    p.drawText(box, Qt::AlignCenter, letter_);
}

void Varianta::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    refresh(true);
}

void Varianta::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    refresh(true);
}

void Varianta::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh(false);
}

void Varianta::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (ecranIngust(this) != narrow_)
        applySizes();
}
