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
    struct Potrivire {
        bool incape = false;
        int minim = 0;
        int maxim = 0;
        bool operator==(const Potrivire&) const = default;
    };
    static Potrivire potriveste(int natural, qreal disponibil, bool umple, int minPoza = kMinPoza);

    PotrivireGrila(QWidget* parent, qreal disponibil, bool umple);
    ~PotrivireGrila() override;

    qreal disponibil() const { return disponibil_; }
    bool umple() const { return umple_; }
    int minPoza() const { return kMinPoza; }
    // Changing either value lays the child out again.
    void setDisponibil(qreal disponibil);
    void setUmple(bool umple);

    // The child's height at a width: the largest it accepts within the fitted range.
    int inaltimeCopil(int width) const;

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
    qreal disponibil_;
    bool umple_;
};
