#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class Loader;

// "Categorii și ponderi": the licence categories with their exam rules, each with the way to its
// chapter weights.
class AdminCategoriesScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminCategoriesScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QList<QJsonObject>& categories);
    QCoro::Task<> edit(QJsonObject category);

    Loader* loader_;
};
