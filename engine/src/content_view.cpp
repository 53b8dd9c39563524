#include "content_view.h"

#include <QChildEvent>

ContentView::ContentView(QWidget* parent)
    : QWidget(parent) {}

void ContentView::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A layout alone draws nothing; the first child widget is the module's content.
    if (!hasContent_ && event->added() && event->child()->isWidgetType()) {
        hasContent_ = true;
        Q_EMIT firstContentAdded();
    }
}
