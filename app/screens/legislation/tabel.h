#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

// A table block: one line per row in a bordered box; header and section rows on the highest
// surface colour, value cells 64 wide and right-aligned, red in a row marked "respins".
class Tabel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kValueWidth = 64;
    static const QColor kRejected;

    explicit Tabel(const QList<QJsonObject>& rows, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* row(const QJsonObject& data);

    QList<QWidget*> rows_;
    QList<bool> shaded_;
};
