#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QWidget>

// "Legislație": the thematic pages and the laws with their chapters; a card opens the page or
// the chapter above this one.
class LegeScreen : public QWidget {
    Q_OBJECT

public:
    explicit LegeScreen(QWidget* parent = nullptr);

    struct Index {
        QJsonArray laws;
        QJsonArray pages;
    };

private:
    QWidget* page(const Index& index);
    QCoro::Task<> open(QWidget* page);
};
