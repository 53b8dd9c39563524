#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// "Sesiuni active": the account's sessions, each but this client's own closable, and its trusted
// devices, each closable.
class SessionsScreen : public QWidget {
    Q_OBJECT

public:
    explicit SessionsScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QJsonObject& answer, const std::function<void()>& reload);
    QWidget* card(const QJsonObject& session, bool current, const std::function<void()>& reload,
                  QWidget* parent);
    QWidget* trustedDeviceCard(const QJsonObject& device, const std::function<void()>& reload,
                               QWidget* parent);
    // Sends the DELETE of a session or trusted device, then reloads the list.
    QCoro::Task<> closeOne(QPointer<QAbstractButton> button, QString path, std::function<void()> reload);
};
