#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>
#include <QWidget>

// A picture from the network drawn with rounded corners, scaled to fit its box without cropping
// and aligned to the top centre; "Imaginea nu s-a încărcat." stands in when it cannot be loaded.
// With zoom set it carries a zoom badge and a click opens the full-screen viewer on it.
class NetworkPicture : public QWidget {
    Q_OBJECT

public:
    NetworkPicture(QUrl url, qreal maxHeight, bool zoom, QWidget* parent = nullptr);

    QUrl url() const { return url_; }
    // Width over height: 4/3 until the picture arrives, then the picture's own.
    qreal raport() const { return raport_; }
    bool failed() const { return failed_; }
    bool loaded() const { return !image_.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

Q_SIGNALS:
    // The picture arrived, or failed to.
    void settled();

protected:
    // Where the picture is drawn inside the widget.
    virtual QRectF zonaPoza() const;
    QRectF fitted(QSizeF box) const;

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> load();

    QUrl url_;
    qreal maxHeight_;
    bool zoom_;
    QImage image_;
    qreal raport_ = 4.0 / 3.0;
    bool failed_ = false;
};
