#pragma once

#include "components/test_layout/celula_tablou.h"

#include <QList>
#include <QWidget>

// The dark score board: counters side by side, separated by thin lines. Normal form: caption
// over the value; compact form (narrow windows, image-first): one line per counter.
class TablouTest : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb kBackground = 0xFF1B2029;

    explicit TablouTest(const QList<CelulaTablou>& cells, QWidget* parent = nullptr);

    // Updates the counters in place (the exam clock changes one every second).
    void setCells(const QList<CelulaTablou>& cells);
    const QList<CelulaTablou>& cells() const { return cells_; }
    void setShape(bool narrow, bool compact);
    bool compact() const { return compact_; }

    // Scale of a value line: down to fit the room, never up.
    static qreal scaleToFit(qreal natural, qreal availableHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyShape();

    QList<CelulaTablou> cells_;
    QList<QWidget*> widgets_;
    bool narrow_ = false;
    bool compact_ = false;
};
