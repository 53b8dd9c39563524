#pragma once

#include <QJsonObject>
#include <QString>

// One account of the administrators' user search.
class UserSummary {
public:
    explicit UserSummary(QJsonObject data);

    int id() const;
    bool isAdmin() const;
    // The e-mail, then " · " and the name when there is one.
    QString title() const;
    // The role as the service writes it, then " · blocat" while the account is locked.
    QString subtitle() const;

private:
    QJsonObject data_;
};
