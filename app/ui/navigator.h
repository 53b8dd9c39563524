#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <QVariant>

class PageCompletion;

// The page stack of one main window: the root page at the bottom, activities pushed above it.
class Navigator : public QStackedWidget {
    Q_OBJECT

public:
    explicit Navigator(QWidget* root, QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator that shows this widget, also from a dialog opened over the main window.
    static Navigator* of(const QWidget* widget);

    // Shows the page on top; completes with its result when it, or the page that replaced it, closes.
    QCoro::Task<QVariant> push(QWidget* page);
    // Swaps the top page for another that inherits its pending completion.
    void replace(QWidget* page);
    // Closes this page (the top one, or one below it together with those above).
    void close(QWidget* page, const QVariant& result = {});
    void pop(const QVariant& result = {});
    // Closes every page above the root.
    void popToFirst();

    int depth() const { return count(); }
    QWidget* top() const { return widget(count() - 1); }

Q_SIGNALS:
    void pagesChanged();

private:
    void closeTop(const QVariant& result);
    void showTop();

    QHash<QWidget*, QPointer<PageCompletion>> completions_;
};
