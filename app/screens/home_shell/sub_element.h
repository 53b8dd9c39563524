#pragma once

#include "screens/home_shell/element_meniu.h"

#include <QColor>

// A sub-entry of the side menu, indented under its area: a small numbered badge or an icon.
class SubElement : public ElementMeniu {
    Q_OBJECT

public:
    static constexpr QRgb kBlueBadge = 0xFF0A56A3;
    static constexpr QRgb kInk = 0xFF1B2029;

    // A numbered entry; its label wraps up to maxLines lines.
    SubElement(const QString& label, int number, const QColor& badge, int maxLines,
               QWidget* parent = nullptr);
    // An entry with an icon; its label is cut after two lines.
    SubElement(const QString& label, const QString& icon, QWidget* parent = nullptr);

    int number() const { return number_; }

protected:
    void paintLeading(QPainter& painter, const QRect& box) override;

private:
    QString icon_;
    int number_ = 0;
    QColor badge_;
};
