#include "components/test_layout/bara_inainte_inapoi.h"

#include "components/design/icon.h"

#include <QHBoxLayout>
#include <QPushButton>

BaraInainteInapoi::BaraInainteInapoi(Actiuni actiuni, QWidget* mijloc, bool ingust, QWidget* parent)
    : QWidget(parent)
    , ingust_(ingust) {
    setObjectName(QStringLiteral("baraInainteInapoi"));
    const int height = ingust ? 46 : 54;
    const int arrow = ingust ? 20 : 24;
    const QString label =
        QStringLiteral("QPushButton { font-weight: 700; font-size: %1px; padding: 0px 8px; }")
            .arg(ingust ? 16 : 17);

    prima_ = iconButton(QStringLiteral("first_page"), QStringLiteral("Prima întrebare"),
                        QStringLiteral("primaIntrebare"));
    ultima_ = iconButton(QStringLiteral("last_page"), QStringLiteral("Ultima întrebare"),
                         QStringLiteral("ultimaIntrebare"));

    inapoi_ = new QPushButton(QStringLiteral("Înapoi"), this);
    inapoi_->setObjectName(QStringLiteral("inapoi"));
    inapoi_->setProperty("variant", QStringLiteral("outlined"));
    Icon::apply(inapoi_, QStringLiteral("chevron_left"), QPalette::Highlight, arrow);

    inainte_ = new QPushButton(QStringLiteral("Înainte"), this);
    inainte_->setObjectName(QStringLiteral("inainte"));
    // The arrow after the text.
    inainte_->setLayoutDirection(Qt::RightToLeft);
    Icon::apply(inainte_, QStringLiteral("chevron_right"), QPalette::HighlightedText, arrow);

    for (QPushButton* button : {inapoi_, inainte_}) {
        button->setFixedHeight(height);
        button->setMinimumWidth(0);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setStyleSheet(label);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }

    const int edgeGap = ingust ? 2 : 6;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(prima_);
    row->addSpacing(edgeGap);
    row->addWidget(inapoi_, 1);
    if (mijloc) {
        const int pad = ingust ? 2 : 6;
        row->addSpacing(pad);
        row->addWidget(mijloc);
        row->addSpacing(pad);
    } else {
        row->addSpacing(10);
    }
    row->addWidget(inainte_, 1);
    row->addSpacing(edgeGap);
    row->addWidget(ultima_);

    for (QPushButton* button : {prima_, ultima_})
        button->setFixedSize(ingust ? 34 : 46, height);
    setActiuni(std::move(actiuni));
    connect(prima_, &QPushButton::clicked, this, [this] { actiuni_.prima(); });
    connect(inapoi_, &QPushButton::clicked, this, [this] { actiuni_.inapoi(); });
    connect(inainte_, &QPushButton::clicked, this, [this] { actiuni_.inainte(); });
    connect(ultima_, &QPushButton::clicked, this, [this] { actiuni_.ultima(); });
}

void BaraInainteInapoi::setActiuni(Actiuni actiuni) {
    actiuni_ = std::move(actiuni);
    prima_->setEnabled(bool(actiuni_.prima));
    inapoi_->setEnabled(bool(actiuni_.inapoi));
    inainte_->setEnabled(bool(actiuni_.inainte));
    ultima_->setEnabled(bool(actiuni_.ultima));
}

QPushButton* BaraInainteInapoi::iconButton(const QString& icon, const QString& tooltip, const QString& name) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    Icon::apply(button, icon, QPalette::Highlight, ingust_ ? 20 : 24);
    return button;
}
