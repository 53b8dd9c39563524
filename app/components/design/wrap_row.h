#pragma once

#include <QList>
#include <QWidget>

// Children side by side at their natural width, wrapping to a new row when the width runs out.
class WrapRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 8;

    explicit WrapRow(QWidget* parent = nullptr);

    void addWidget(QWidget* child);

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

    QList<QWidget*> children_;
};
