#pragma once

#include <QLayout>

// Fits one child (the question card) to the height of the window. The child's natural height
// leaves the card's picture out; when that plus room for a picture of minPoza fits in the
// available height, the child gets up to the available height (exactly that with fill),
// otherwise it gets its natural height plus minPoza and the page scrolls.
class PotrivireGrila : public QLayout {
    Q_OBJECT

public:
    static constexpr int kMinPoza = 110;

    // The height range the child is laid out in.
    struct Fit {
        bool fits = false;
        int minimum = 0;
        int maximum = 0;
        bool operator==(const Fit&) const = default;
    };
    static Fit fit(int natural, qreal availableHeight, bool fill, int minPoza = kMinPoza);

    PotrivireGrila(QWidget* parent, qreal availableHeight, bool fill);
    ~PotrivireGrila() override;

    qreal availableHeight() const { return availableHeight_; }
    bool fill() const { return fill_; }
    int minPoza() const { return kMinPoza; }
    // Changing either value lays the child out again.
    void setAvailableHeight(qreal availableHeight);
    void setFill(bool fill);

    // The child's height at a width: the largest it accepts within the fitted range.
    int childHeight(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QLayoutItem* item_ = nullptr;
    qreal availableHeight_;
    bool fill_;
};
