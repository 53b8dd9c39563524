#pragma once

#include <QAbstractButton>
#include <QFont>

class QPainter;

// An entry of the side menu: icon and label on the navy background. Highlighted, it gets a
// lighter background, an amber marker at its left edge, the filled icon in amber and bold text.
class ElementMeniu : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QRgb kAmber = 0xFFF7B500;

    // Sizes of an entry's row, in logical pixels.
    struct Metrics {
        int minHeight;
        int verticalPadding;
        int leadingLeft; // where the icon or badge starts
        int leadingSize;
        int textLeft;
        int pixelSize;
        QFont::Weight weight;
        int maxLines;
    };

    ElementMeniu(const QString& icon, const QString& label, QWidget* parent = nullptr);

    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The label split into at most maxLines lines of the width; the last one elided when cut.
    static QStringList lines(const QString& text, const QFont& font, int width, int maxLines);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ElementMeniu(const QString& label, const Metrics& metrics, QWidget* parent);

    // Draws the icon (or whatever leads the label) in its square.
    virtual void paintLeading(QPainter& painter, const QRect& box);
    void paintIcon(QPainter& painter, const QRect& box, const QString& icon, const QColor& normal);

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QFont textFont() const;
    int textWidth(int width) const;

    QString icon_;
    Metrics metrics_;
    bool highlighted_ = false;
    bool keyboardFocus_ = false;
};
