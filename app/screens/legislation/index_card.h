#pragma once

#include <QFrame>

// A card of the legislation index: the title in semi-bold, a subtitle when there is one and a
// chevron; a click anywhere on it opens what it names.
class IndexCard : public QFrame {
    Q_OBJECT

public:
    IndexCard(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
