#pragma once

#include <QFrame>

class QLabel;

// The bundled icon of that name, or a neutral bundled one while the icon set lacks it.
QString accountIcon(const QString& name);

// One row of the account page: an icon, a title, an optional subtitle and an optional trailing
// widget; a click on it (outside the trailing widget) emits activated(). Its labels take clicks of
// their own until passLabelClicksTo is applied to it.
class AccountRow : public QFrame {
    Q_OBJECT

public:
    AccountRow(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr,
               QWidget* trailing = nullptr);
    // The same row with its icon drawn in a fixed colour.
    AccountRow(const QPixmap& icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr,
               QWidget* trailing = nullptr);

    QString title() const;
    QString subtitle() const;

Q_SIGNALS:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build(QLabel* icon, const QString& title, const QString& subtitle, QWidget* trailing);

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
};
