#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class Loader;

// "Etichete": the tags put on questions, with how many questions carry each.
class AdminTagsScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminTagsScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QList<QJsonObject>& tags);
    QCoro::Task<> edit(std::optional<QJsonObject> tag);
    QCoro::Task<> remove(QJsonObject tag);

    Loader* loader_;
};
