#include "ui/navigator.h"

#include "ui/page_completion.h"

#include <QApplication>
#include <QCoro/QCoroSignal>

Navigator::Navigator(QWidget* root, QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
    addWidget(root);
}

Navigator::~Navigator() = default;

Navigator* Navigator::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w)))
            return nav;
    }
    // Dialogs are parented to the main window, whose navigator is one of its children.
    if (widget && widget->window())
        return widget->window()->findChild<Navigator*>();
    return nullptr;
}

QCoro::Task<QVariant> Navigator::push(QWidget* page) {
    auto* completion = new PageCompletion(this);
    completions_.insert(page, completion);
    addWidget(page);
    showTop();
    const QVariant result = co_await qCoro(completion, &PageCompletion::finished);
    co_return result;
}

void Navigator::replace(QWidget* page) {
    QWidget* old = top();
    if (count() <= 1) {
        push(page);
        return;
    }
    completions_.insert(page, completions_.take(old));
    addWidget(page);
    showTop();
    removeWidget(old);
    old->deleteLater();
    Q_EMIT pagesChanged();
}

void Navigator::close(QWidget* page, const QVariant& result) {
    const int index = indexOf(page);
    if (index <= 0)
        return;
    while (count() - 1 > index)
        closeTop({});
    closeTop(result);
}

void Navigator::pop(const QVariant& result) {
    if (count() > 1)
        closeTop(result);
}

void Navigator::popToFirst() {
    while (count() > 1)
        closeTop({});
}

void Navigator::closeTop(const QVariant& result) {
    QWidget* page = top();
    QPointer<PageCompletion> completion = completions_.take(page);
    removeWidget(page);
    page->deleteLater();
    showTop();
    if (completion) {
        Q_EMIT completion->finished(result);
        completion->deleteLater();
    }
}

void Navigator::showTop() {
    QWidget* page = top();
    setCurrentWidget(page);
    if (!page->isAncestorOf(QApplication::focusWidget()))
        page->setFocus(Qt::OtherFocusReason);
    Q_EMIT pagesChanged();
}
