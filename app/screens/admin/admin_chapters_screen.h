#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class Loader;

// "Capitole": the chapters in learning order; add, rename, move up or down, delete an empty one.
class AdminChaptersScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminChaptersScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QList<QJsonObject>& chapters);
    QCoro::Task<> edit(std::optional<QJsonObject> chapter);
    QCoro::Task<> reorder(QList<int> ids);
    QCoro::Task<> remove(QJsonObject chapter);

    Loader* loader_;
};
