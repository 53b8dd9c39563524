#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>
#include <optional>

class Loader;

// "User": one account for the administrators: its role, unlocking, signing it out everywhere, its
// sessions and its latest security events.
class AdminUserScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminUserScreen(int id, QWidget* parent = nullptr);

private:
    QWidget* page(const QJsonObject& answer);
    // Asks first, then grants or removes the administrator role.
    QCoro::Task<> changeRole(bool admin, QString email);
    // Sends the change; on success shows the message and loads the page again.
    QCoro::Task<> act(QString method, QString path, std::optional<QJsonObject> body, QString message);

    int id_;
    Loader* loader_;
};
