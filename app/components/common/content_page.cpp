#include "components/common/content_page.h"

#include "components/common/derulare_tastatura.h"

#include <QEasingCurve>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The ease-out curve of CSS and Material: cubic-bezier(0, 0, 0.58, 1).
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

ContentPage::ContentPage(QWidget* parent, int maxWidth, QMargins padding, bool selectable)
    : QScrollArea(parent)
    , content_(new QWidget)
    , column_(new QVBoxLayout(content_))
    , maxWidth_(maxWidth)
    , padding_(padding)
    , selectable_(selectable) {
    setObjectName(QStringLiteral("contentPage"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_->setObjectName(QStringLiteral("contentColumn"));
    column_->setContentsMargins(padding);
    column_->setSpacing(0);
    end_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    column_->addSpacerItem(end_);
    setWidget(content_);
    content_->installEventFilter(this);

    animation_.setDuration(DerulareTastatura::kAnimationMs);
    animation_.setEasingCurve(easeOut());
    connect(&animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    DerulareTastatura::registerPage(this);
}

ContentPage::~ContentPage() {
    DerulareTastatura::unregisterPage(this);
}

void ContentPage::addWidget(QWidget* child, int stretch, Qt::Alignment alignment) {
    column_->insertWidget(column_->indexOf(end_), child, stretch, alignment);
    if (selectable_)
        makeSelectable(child);
}

void ContentPage::addLayout(QLayout* child, int stretch) {
    column_->insertLayout(column_->indexOf(end_), child, stretch);
}

void ContentPage::addSpacing(int size) {
    column_->insertSpacing(column_->indexOf(end_), size);
}

void ContentPage::setPadding(QMargins padding) {
    padding_ = padding;
    column_->setContentsMargins(columnPadding(viewport()->width(), maxWidth_, padding_));
}

QMargins ContentPage::columnPadding(int availableWidth, int maxWidth, QMargins padding) {
    if (availableWidth <= maxWidth)
        return padding;
    const int excess = availableWidth - maxWidth;
    return padding + QMargins(excess / 2, 0, excess - excess / 2, 0);
}

void ContentPage::animateTo(int offset) {
    lastTarget_ = offset;
    animation_.stop();
    animation_.setStartValue(verticalScrollBar()->value());
    animation_.setEndValue(offset);
    animation_.start();
}

bool ContentPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        if (event->type() == QEvent::Resize)
            column_->setContentsMargins(columnPadding(content_->width(), maxWidth_, padding_));
        else if (event->type() == QEvent::ChildPolished && selectable_)
            makeSelectable(content_);
    }
    return QScrollArea::eventFilter(watched, event);
}

void ContentPage::keyPressEvent(QKeyEvent* event) {
    // Scrolling keys belong to the keyboard scrolling handler, never to the area itself.
    if (DerulareTastatura::kindForKey(event->key())) {
        event->ignore();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void ContentPage::resizeEvent(QResizeEvent* event) {
    // The column takes its padding, and while hidden its width, for the new size before the area
    // asks its height: its children are then measured at the width they keep.
    column_->setContentsMargins(columnPadding(viewport()->width(), maxWidth_, padding_));
    if (!content_->isVisible())
        content_->resize(viewport()->width(), content_->height());
    QScrollArea::resizeEvent(event);
}

void ContentPage::makeSelectable(QWidget* widget) const {
    QList<QLabel*> labels = widget->findChildren<QLabel*>();
    if (auto* label = qobject_cast<QLabel*>(widget))
        labels.append(label);
    for (QLabel* label : labels) {
        // The words of a clickable row belong to the row's click, not to a selection.
        if (!label->testAttribute(Qt::WA_TransparentForMouseEvents))
            label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    }
}
