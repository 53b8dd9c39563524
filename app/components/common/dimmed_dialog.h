#pragma once

#include <QDialog>

// A modal dialog drawn as a box in the middle of its window, over a dimmed cover of the whole
// window. A click on the cover, beside the box, closes it as Escape does (reject()).
class DimmedDialog : public QDialog {
    Q_OBJECT

public:
    explicit DimmedDialog(QWidget* window);

    // The box that holds the dialog's content: subclasses give it their layout and size limits.
    QWidget* box() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void coverWindow();
    bool beside(const QMouseEvent* event) const;

    QWidget* box_;
    bool pressedBeside_ = false;
};
