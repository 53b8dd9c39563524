#include "components/question_card/repere_raspuns.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// The usual ease-in-out curve, cubic (0.42, 0) (0.58, 1).
QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

void RepereRaspuns::attach(Reper reper, QWidget* widget) {
    (reper == Reper::Explicatia ? explicatia_ : video_) = widget;
}

QWidget* RepereRaspuns::attached(Reper reper) const {
    return reper == Reper::Explicatia ? explicatia_ : video_;
}

void RepereRaspuns::setChooser(QObject* owner, std::function<void(int)> choose) {
    chooserOwner_ = owner;
    choose_ = std::move(choose);
}

void RepereRaspuns::clearChooser(QObject* owner) {
    if (chooserOwner_ != owner)
        return;
    chooserOwner_ = nullptr;
    choose_ = nullptr;
}

void RepereRaspuns::arata(Reper reper) {
    if (chooserOwner_ && choose_)
        choose_(reper == Reper::Explicatia ? 0 : 1);
    QTimer::singleShot(0, this, [this, reper] {
        // Lay out what the tab change showed before measuring.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QWidget* target = attached(reper))
            scrollIntoView(target);
    });
}

void RepereRaspuns::scrollIntoView(QWidget* target) {
    // Every enclosing scroll area brings the part to its top, as far as it can scroll.
    for (QWidget* w = target->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(target))
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = target->mapTo(area->widget(), QPoint(0, 0)).y();
        const int goal = std::clamp(top, bar->minimum(), bar->maximum());
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(kScrollMs);
        animation->setEasingCurve(easeInOut());
        animation->setStartValue(bar->value());
        animation->setEndValue(goal);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}
