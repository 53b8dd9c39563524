#pragma once

#include <QJsonObject>
#include <QString>

// One open report of a learner about a question, as the administrators read it.
class QuestionReport {
public:
    explicit QuestionReport(QJsonObject data);

    int id() const;
    QString text() const;
    // Who sent it and when: the author's e-mail ("cont șters" once the account is gone), " · ", the date.
    QString subtitle() const;

private:
    QJsonObject data_;
};
