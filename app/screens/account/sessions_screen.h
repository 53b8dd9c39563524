#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// "Sesiuni active": the account's sessions, each but this client's own closable.
class SessionsScreen : public QWidget {
    Q_OBJECT

public:
    explicit SessionsScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QJsonObject& answer, const std::function<void()>& reload);
    QWidget* card(const QJsonObject& session, bool current, const std::function<void()>& reload,
                  QWidget* parent);
    QCoro::Task<> closeSession(QPointer<QAbstractButton> button, QString id, std::function<void()> reload);
};
