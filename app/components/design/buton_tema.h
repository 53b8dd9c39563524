#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class QPainter;

// The theme button: a filled round icon button with a half-moon that cycles the theme mode.
// Painted by itself, so the stylesheet's tool-button rules do not clear its fill.
class ButonTema : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kMoonSize = 22;

    explicit ButonTema(QWidget* parent = nullptr);

    // What a press that chose the theme mode says: "Temă: alb.", ...
    static QString chosen(const QString& tema);
    // Strokes the half-moon in a box of the given width.
    static void semiluna(QPainter& painter, double width, const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& moon(const QColor& colour);

    QPixmap moon_;
    QColor moonColour_;
};
