#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <utility>

class QLabel;

// A grid of road signs flowing in lines from the left: each a column 108 wide with the picture
// (68 high), the code and the name under it.
class Semne : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumn = 108;
    static constexpr int kPicture = 68;
    static constexpr int kGap = 10;
    static constexpr int kLineGap = 14;

    explicit Semne(const QList<QJsonObject>& signs, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* tile(const QJsonObject& sign);
    // Places the tiles for a width (or only measures) and returns the height they take.
    int arrange(int width, bool place) const;

    QList<QWidget*> tiles_;
    // Pictures still to load, with the label each goes into.
    QList<std::pair<QLabel*, QString>> pictures_;
};
