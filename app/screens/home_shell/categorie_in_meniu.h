#pragma once

#include <QAbstractButton>

// The side menu's category selector: a blue box with the category's label, its subtitle and an
// unfold icon; it opens the list of categories below it.
class CategorieInMeniu : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QRgb kBlue = 0xFF0A56A3;

    explicit CategorieInMeniu(QWidget* parent = nullptr);

    // Shows the label and the optional subtitle of the current category.
    void setCategory(const QString& label, const QString& subtitle);
    QString subtitle() const { return subtitle_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString subtitle_;
};
