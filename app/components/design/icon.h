#pragma once

#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QPixmap>

class QAbstractButton;

// The bundled Material icons (black SVGs under :/icons), drawn in one colour at run time. The build
// fails when the code names one that is not bundled (tools/check-icons; tools/fetch-icons adds one).
class Icon : public QObject {
    Q_OBJECT

public:
    enum class Style { Outlined, Filled };

    // The icon by its Material name ("home", "menu_book"), tinted, at size×size logical pixels.
    static QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio,
                          Style style = Style::Outlined);
    static QIcon icon(const QString& name, const QColor& colour, int size, qreal devicePixelRatio,
                      Style style = Style::Outlined);
    // Sets the icon on the button in the colour of the palette role, and again whenever the
    // palette changes (theme switch).
    static void apply(QAbstractButton* button, const QString& name, QPalette::ColorRole role, int size = 24);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Icon(QAbstractButton* button, QString name, QPalette::ColorRole role, int size);
    void paint();

    QAbstractButton* button_;
    QString name_;
    QPalette::ColorRole role_;
    int size_;
};
