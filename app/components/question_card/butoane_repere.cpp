/*
 * Builds a row of two icon buttons that ask the answer panel's anchors to bring a part into view.
 * The constructor makes both buttons through button(), which registers their tone-dependent look
 * with nuante_, then setShown() decides which are visible. A palette change reaches the looks
 * through changeEvent() and nuante_.urmeaza().
 */
#include "components/question_card/butoane_repere.h"

#include "components/design/icon.h"
#include "components/question_card/repere_raspuns.h"
#include "components/question_card/ton_carte.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

ButoaneRepere::ButoaneRepere(RepereRaspuns* anchors, bool hasExplanation, bool hasVideo, QWidget* parent)
    : QWidget(parent)
    , anchors_(anchors)
    , nuante_(this) {
    setObjectName(QStringLiteral("butoaneRepere"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    explanation_ =
        button(QStringLiteral("veziExplicatia"), QStringLiteral("book"), QStringLiteral("Vezi explicația"));
    // anchors_ is a QPointer, null once the RepereRaspuns is destroyed, so a later click does
    // nothing.
    connect(explanation_, &QToolButton::clicked, this, [this] {
        if (anchors_)
            anchors_->arata(RepereRaspuns::Reper::Explicatia);
    });
    row->addWidget(explanation_);
    video_ = button(QStringLiteral("veziVideo"), QStringLiteral("ondemand_video"),
                    QStringLiteral("Vezi video-ul"));
    connect(video_, &QToolButton::clicked, this, [this] {
        if (anchors_)
            anchors_->arata(RepereRaspuns::Reper::Video);
    });
    row->addWidget(video_);
    setShown(hasExplanation, hasVideo);
}

void ButoaneRepere::setShown(bool hasExplanation, bool hasVideo) {
    explanation_->setVisible(hasExplanation);
    video_->setVisible(hasVideo);
    const bool empty = !hasExplanation && !hasVideo;
    // With both buttons hidden and zero margins the row's size hint is empty; Fixed stops the
    // surrounding layout from stretching it into a blank gap.
    setSizePolicy(empty ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  empty ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}

QToolButton* ButoaneRepere::button(const QString& objectName, const QString& icon, const QString& label) {
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setToolTip(label);
    b->setAccessibleName(label);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(44, 44);
    b->setIconSize(QSize(22, 22));
    const qreal dpr = devicePixelRatioF();
    // adauga() runs this at once and again when the tone changes, long after button() has
    // returned, so b, icon and dpr are captured by value.
    nuante_.adauga(b, [b, icon, dpr](const TonCarte& ton) {
        b->setIcon(Icon::icon(icon, ton.blue(), 22, dpr));
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 12px; }"
                                        "QToolButton:hover { background: %2; }")
                             .arg(ton.blueTint().name(), ton.overSurface(ton.blue(), 0.22).name()));
    });
    return b;
}

void ButoaneRepere::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        nuante_.urmeaza();
}
