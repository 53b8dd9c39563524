#pragma once

#include <QAbstractButton>

class Category;

// A tile of the category choice: a blue plate with the code in large letters, the category's
// name and its exam rules. clicked() is its tap.
class CategoryTile : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QRgb kBlue = 0xFF0A56A3;

    CategoryTile(const Category& category, QWidget* parent = nullptr);

    QString code() const { return code_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString code_;
};
