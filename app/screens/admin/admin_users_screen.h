#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QWidget>

class Loader;
class QLineEdit;

// "Useri": the accounts that match the search text, the first 100 of them, with the full count.
class AdminUsersScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminUsersScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QJsonObject& answer);
    // The list is loaded again once the account's page has closed, in whatever way.
    QCoro::Task<> openUser(int id);

    QLineEdit* search_;
    Loader* loader_;
};
