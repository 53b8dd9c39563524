#pragma once

#include <QWidget>

// Holds one child. While active it reports no natural height (hints of height 0), so the card's
// natural height leaves the picture out; the child still fills whatever room it is given.
class FaraInaltimeFireasca : public QWidget {
    Q_OBJECT

public:
    FaraInaltimeFireasca(bool activ, QWidget* child, QWidget* parent = nullptr);

    bool activ() const { return activ_; }
    void setActiv(bool activ);
    QWidget* child() const { return child_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool activ_;
    QWidget* child_;
};
