#pragma once

#include "components/test_layout/celula_tablou.h"

#include <QList>
#include <QWidget>

// The dark score board: counters side by side, separated by thin lines. Normal form: caption
// over the value; compact form (narrow windows, image-first): one line per counter.
class TablouTest : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb kFundal = 0xFF1B2029;

    explicit TablouTest(const QList<CelulaTablou>& celule, QWidget* parent = nullptr);

    // Updates the counters in place (the exam clock changes one every second).
    void setCelule(const QList<CelulaTablou>& celule);
    const QList<CelulaTablou>& celule() const { return celule_; }
    void setForma(bool ingust, bool compact);
    bool compact() const { return compact_; }

    // Scale of a value line: down to fit the room, never up.
    static qreal scara(qreal natural, qreal disponibil);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void aplicaForma();

    QList<CelulaTablou> celule_;
    QList<QWidget*> widgets_;
    bool ingust_ = false;
    bool compact_ = false;
};
