#pragma once

#include <QColor>
#include <QWidget>

// An 86×86 ring filled to a percentage, coloured by thresholds, with the rounded value and a
// label in its middle. Drawn for dark backgrounds.
class InelProcent : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 86;
    static constexpr QRgb kVerde = 0xFF2FB36F;
    static constexpr QRgb kGalben = 0xFFF7B500;

    InelProcent(double valoare, const QString& eticheta, QWidget* parent = nullptr);

    void setValoare(double valoare);

    // Green from 85, yellow from 50, white below.
    static QColor culoare(double valoare);
    // The value rounded to a whole percent: "85%".
    static QString text(double valoare);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double valoare_;
    QString eticheta_;
};
