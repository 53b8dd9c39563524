#pragma once

#include <QMargins>
#include <QScrollArea>
#include <QVariantAnimation>

class QLayout;
class QSpacerItem;
class QVBoxLayout;

// The scrolling body of a page: children top to bottom in a column never wider than maxWidth,
// centred in wider windows, scrolled by the keyboard while it is the visible page.
class ContentPage : public QScrollArea {
    Q_OBJECT

public:
    explicit ContentPage(QWidget* parent = nullptr, int maxWidth = 1100, QMargins padding = {16, 16, 16, 16},
                         bool selectable = false);
    ~ContentPage() override;

    // Children go above the page's closing stretch, in the order added.
    void addWidget(QWidget* child, int stretch = 0, Qt::Alignment alignment = {});
    void addLayout(QLayout* child, int stretch = 0);
    void addSpacing(int size);
    QVBoxLayout* column() const { return column_; }
    // The padding of the column from now on, as if the page had been made with it.
    void setPadding(QMargins padding);

    // The padding of the column for an available width: half the excess over maxWidth is added
    // to each side.
    static QMargins columnPadding(int availableWidth, int maxWidth, QMargins padding);

    // Keyboard scrolling: animates to an offset over 150 ms with an ease-out curve.
    void animateTo(int offset);
    bool isScrollAnimating() const { return animation_.state() == QAbstractAnimation::Running; }
    int lastTarget() const { return lastTarget_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeSelectable(QWidget* widget) const;

    QWidget* content_;
    QVBoxLayout* column_;
    // The closing stretch that keeps short pages at the top.
    QSpacerItem* end_;
    int maxWidth_;
    QMargins padding_;
    bool selectable_;
    QVariantAnimation animation_;
    int lastTarget_ = 0;
};
