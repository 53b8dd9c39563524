#include "components/top_actions/top_bar.h"

#include "ui/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>

TopBar::TopBar(const QString& title, QWidget* parent)
    : QFrame(parent)
    , layout_(new QHBoxLayout(this))
    , title_(new PlainLabel(title, this)) {
    setObjectName(QStringLiteral("topBar"));
    setProperty("topBar", true);
    setFixedHeight(kHeight);
    layout_->setContentsMargins(20, 0, 12, 0);
    layout_->setSpacing(8);
    title_->setObjectName(QStringLiteral("topBarTitle"));
    title_->setProperty("topBarTitle", true);
    title_->setMinimumWidth(0);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout_->addWidget(title_, 1);
}

void TopBar::setLeading(QWidget* leading) {
    leading_ = leading;
    leading->installEventFilter(this);
    layout_->insertWidget(0, leading);
    placeTitle();
}

bool TopBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == leading_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        placeTitle();
    return QFrame::eventFilter(watched, event);
}

// The title keeps its distance from the edge when there is no leading button in front of it.
void TopBar::placeTitle() {
    const bool leading = leading_ && !leading_->isHidden();
    layout_->setContentsMargins(leading ? 8 : 20, 0, 12, 0);
}

void TopBar::addAction(QWidget* action) {
    layout_->addWidget(action, 0, Qt::AlignVCenter);
}

void TopBar::setTitle(const QString& title) {
    title_->setText(title);
}

QString TopBar::title() const {
    return title_->text();
}
