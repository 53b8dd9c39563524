#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class Notices;

// A modal dialog drawn as a box in the middle of its window, over a dimmed cover of the whole
// window. A click on the cover, beside the box, closes it as Escape does (reject()). The cover is
// an opaque window that paints the window under it darkened, so it never depends on a compositor;
// the window's notices show on top of it while it is open.
class DimmedDialog : public QDialog {
    Q_OBJECT

public:
    explicit DimmedDialog(QWidget* window);
    ~DimmedDialog() override;

    // The box that holds the dialog's content: subclasses give it their layout and size limits.
    QWidget* box() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void coverWindow();
    bool beside(const QMouseEvent* event) const;
    void giveNoticesBack();

    QWidget* box_;
    bool pressedBeside_ = false;
    // The window as last drawn, and whether it has changed since.
    QPixmap windowPicture_;
    bool windowChanged_ = true;
    // The window's notices while this dialog shows them, and the widget they came from.
    QPointer<Notices> notices_;
    QPointer<QWidget> noticesHome_;
};
