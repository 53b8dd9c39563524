#include "components/test_layout/bara_inainte_inapoi.h"

#include "components/design/icon.h"

#include <QHBoxLayout>
#include <QPushButton>

BaraInainteInapoi::BaraInainteInapoi(Actions actions, QWidget* middle, bool narrow, QWidget* parent)
    : QWidget(parent)
    , narrow_(narrow) {
    setObjectName(QStringLiteral("baraInainteInapoi"));
    const int height = narrow ? 46 : 54;
    const int arrow = narrow ? 20 : 24;
    const QString label =
        QStringLiteral("QPushButton { font-weight: 700; font-size: %1px; padding: 0px 8px; }")
            .arg(narrow ? 16 : 17);

    first_ = iconButton(QStringLiteral("first_page"), QStringLiteral("Prima întrebare"),
                        QStringLiteral("primaIntrebare"));
    last_ = iconButton(QStringLiteral("last_page"), QStringLiteral("Ultima întrebare"),
                       QStringLiteral("ultimaIntrebare"));

    back_ = new QPushButton(QStringLiteral("Înapoi"), this);
    back_->setObjectName(QStringLiteral("inapoi"));
    back_->setProperty("variant", QStringLiteral("outlined"));
    Icon::apply(back_, QStringLiteral("chevron_left"), QPalette::Highlight, arrow);

    forward_ = new QPushButton(QStringLiteral("Înainte"), this);
    forward_->setObjectName(QStringLiteral("inainte"));
    // The arrow after the text.
    forward_->setLayoutDirection(Qt::RightToLeft);
    Icon::apply(forward_, QStringLiteral("chevron_right"), QPalette::HighlightedText, arrow);

    for (QPushButton* button : {back_, forward_}) {
        button->setFixedHeight(height);
        button->setMinimumWidth(0);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setStyleSheet(label);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }

    const int edgeGap = narrow ? 2 : 6;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(first_);
    row->addSpacing(edgeGap);
    row->addWidget(back_, 1);
    if (middle) {
        const int pad = narrow ? 2 : 6;
        row->addSpacing(pad);
        row->addWidget(middle);
        row->addSpacing(pad);
    } else {
        row->addSpacing(10);
    }
    row->addWidget(forward_, 1);
    row->addSpacing(edgeGap);
    row->addWidget(last_);

    for (QPushButton* button : {first_, last_})
        button->setFixedSize(narrow ? 34 : 46, height);
    setActions(std::move(actions));
    connect(first_, &QPushButton::clicked, this, [this] { actions_.first(); });
    connect(back_, &QPushButton::clicked, this, [this] { actions_.back(); });
    connect(forward_, &QPushButton::clicked, this, [this] { actions_.forward(); });
    connect(last_, &QPushButton::clicked, this, [this] { actions_.last(); });
}

void BaraInainteInapoi::setActions(Actions actions) {
    actions_ = std::move(actions);
    first_->setEnabled(bool(actions_.first));
    back_->setEnabled(bool(actions_.back));
    forward_->setEnabled(bool(actions_.forward));
    last_->setEnabled(bool(actions_.last));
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
    Icon::apply(button, icon, QPalette::Highlight, narrow_ ? 20 : 24);
    return button;
}
