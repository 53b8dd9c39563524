#pragma once

#include <QFrame>
#include <QPalette>

class QLabel;

// One row of the account page: an icon (none for an empty name), a title, an optional subtitle and
// an optional trailing widget; a click on it (outside the trailing widget) emits activated(). Its
// labels take clicks of their own until passLabelClicksTo is applied to it.
class AccountRow : public QFrame {
    Q_OBJECT

public:
    AccountRow(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr,
               QWidget* trailing = nullptr);
    // The same row with its icon in another colour of the palette.
    AccountRow(const QString& icon, QPalette::ColorRole iconColour, const QString& title,
               const QString& subtitle, QWidget* parent = nullptr, QWidget* trailing = nullptr);

    QString title() const;
    QString subtitle() const;

Q_SIGNALS:
    void activated();

protected:
    // The icon takes the new theme's colour in place: the row stays, and with it the focus.
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintIcon();

    QString iconName_;
    QPalette::ColorRole iconColour_;
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};
