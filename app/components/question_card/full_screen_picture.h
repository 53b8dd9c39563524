#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QUrl>

class QGraphicsPixmapItem;
class QGraphicsView;
class QLabel;
class QToolButton;

// The full-screen picture viewer: black, over the whole window, the picture fitted and then
// panned by dragging and zoomed with the wheel or a pinch. A click on the picture closes it.
class FullScreenPicture : public QDialog {
    Q_OBJECT

public:
    FullScreenPicture(QWidget* window, QUrl url);

    QGraphicsView* view() const { return view_; }
    // The zoom relative to the fitted picture (1 when fitted).
    qreal zoom() const { return zoom_; }
    void zoomBy(qreal factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load(QUrl url);
    void fit();
    void coverWindow();

    QGraphicsView* view_;
    QGraphicsPixmapItem* item_;
    QLabel* failed_;
    QToolButton* close_;
    QPoint pressedAt_;
    qreal zoom_ = 1;
};

// Opens the viewer on the picture over context's window; completes when it is closed.
QCoro::Task<> arataPozaPeTotEcranul(QWidget* context, QUrl url);
