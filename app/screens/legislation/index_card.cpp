#include "screens/legislation/index_card.h"

#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

IndexCard::IndexCard(const QString& title, const QString& subtitle, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("indexCard"));
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new PlainLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("indexCardTitle"));
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new PlainLabel(subtitle, this);
        subtitleLabel->setObjectName(QStringLiteral("indexCardSubtitle"));
        subtitleLabel->setWordWrap(true);
        subtitleLabel->setProperty("muted", true);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    auto* chevron = new PlainLabel(this);
    chevron->setPixmap(Icon::pixmap(QStringLiteral("chevron_right"), palette().color(QPalette::WindowText),
                                    24, devicePixelRatioF()));
    row->addWidget(chevron);
    passLabelClicksTo(this);
}

void IndexCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
