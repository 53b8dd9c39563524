#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

// An on/off switch: a rounded track with a thumb that slides to the right when on. A click or the
// space bar toggles it; it takes its colours from the palette of the theme it is shown in.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 150;

    // The name is what assistive technology reads; the switch itself shows no words.
    explicit Switch(const QString& accessibleName, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the thumb is drawn: 0 at the left (off), 1 at the right (on); in between while it slides.
    qreal thumbPosition() const { return position_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void slideTo(bool on);

    QVariantAnimation slide_;
    qreal position_ = 0;
};
