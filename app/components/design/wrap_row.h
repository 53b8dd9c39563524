#pragma once

#include <QList>
#include <QWidget>

// Children side by side at their natural width, wrapping to a new row when the width runs out.
// A child wider than the row is narrowed to it (a word-wrapped label then takes more lines); a
// child that expands horizontally takes the room its row leaves.
class WrapRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 8;

    explicit WrapRow(QWidget* parent = nullptr);

    void addWidget(QWidget* child);
    // Spread: the room a row leaves goes between its children, so the first stands at the start
    // and the last at the end; a child alone on its row stays at the start.
    void setSpread(bool spread);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the children for a width (or only measures) and returns the height they take.
    int arrange(int width, bool place) const;
    // Places one row's children from the top y, sharing out the room they leave; returns its height.
    int placeRow(const QList<QWidget*>& row, int width, int y, bool place) const;

    QList<QWidget*> children_;
    bool spread_ = false;
};
