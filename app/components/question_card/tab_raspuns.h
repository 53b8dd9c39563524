#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>
#include <functional>

// One tab of the answer tabs, 44 high: filled blue with a white icon and label when selected,
// else the surface with a neutral border, a blue icon and the label in the text colour.
class TabRaspuns : public QAbstractButton {
    Q_OBJECT

public:
    TabRaspuns(QString icon, const QString& label, bool selected, std::function<void()> onTap,
               QWidget* parent = nullptr);

    // Animated from the present look.
    void setSelected(bool selected);
    bool selected() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    QString icon_;
    QVariantAnimation animation_; // 0 unselected .. 1 selected
};
