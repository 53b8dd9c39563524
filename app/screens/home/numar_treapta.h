#pragma once

#include <QWidget>

// A step's number on a rounded yellow square.
class NumarTreapta : public QWidget {
    Q_OBJECT

public:
    NumarTreapta(int number, int size, QWidget* parent = nullptr);

    int number() const { return number_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
};
