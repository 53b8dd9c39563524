#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The service's verdict on one submitted answer.
class AnswerResult {
public:
    explicit AnswerResult(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    bool correct() const;
    // The letters of the right answers, sorted and joined.
    std::optional<QString> correctAnswers() const;
    std::optional<QString> explanation() const;
    std::optional<QString> legalReference() const;
    std::optional<QStringList> video() const;
    // The exam or session ended with this answer.
    bool finished() const;
    // The question now counts as learned.
    bool learned() const;

private:
    QJsonObject data_;
};
