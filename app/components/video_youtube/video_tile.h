#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>
#include <optional>

// The 16:9 video tile: thumbnail (black when missing or not loaded) with a play badge; a click
// opens the target address in the browser.
class VideoTile : public QAbstractButton {
    Q_OBJECT

public:
    VideoTile(QUrl target, std::optional<QUrl> thumbnail, QWidget* parent = nullptr);

    QUrl target() const { return target_; }
    bool hasThumbnail() const { return !image_.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {400, 225}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(QUrl url);

    QUrl target_;
    QImage image_;
};
