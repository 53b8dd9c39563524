#include "screens/home/card_treapta.h"

#include "components/design/icon.h"
#include "screens/home/bulina.h"
#include "ui/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

CardTreapta::CardTreapta(const std::optional<QString>& color, const QString& text, const QString& buttonLabel,
                         const QString& buttonIcon, std::function<void()> action, std::optional<int> pct,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cardTreapta"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setProperty("card", true);
    outer->addWidget(card);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(new Bulina(color, false, card), 0, Qt::AlignVCenter);
    if (pct) {
        auto* value = new PlainLabel(QString::number(*pct) + QLatin1Char('%'), card);
        value->setObjectName(QStringLiteral("treaptaPct"));
        value->setProperty("textStyle", QStringLiteral("titleLarge"));
        row->addWidget(value);
    }
    auto* label = new PlainLabel(text, card);
    label->setObjectName(QStringLiteral("treaptaText"));
    label->setWordWrap(true);
    row->addWidget(label, 1);

    auto* button = new QPushButton(buttonLabel, card);
    button->setObjectName(QStringLiteral("treaptaButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(Icon::icon(buttonIcon, QColor::fromRgba(0xFF1B2029), 20, devicePixelRatioF()));
    button->setStyleSheet(QStringLiteral("QPushButton { background: #F7B500; color: #1B2029; }"));
    connect(button, &QPushButton::clicked, this, std::move(action));
    row->addWidget(button, 0, Qt::AlignVCenter);
}
