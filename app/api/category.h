#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// One licence category with its exam rules; its name is read from data() directly.
class Category {
public:
    explicit Category(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // Required: throws MalformedAnswer when missing.
    QString code() const;
    std::optional<int> questionCount() const;
    std::optional<int> durationMinutes() const;
    std::optional<int> maxWrong() const;
    std::optional<int> minCorrect() const;
    bool rulesKnown() const;
    // One-line summary, e.g. "26 de întrebări · 30 min · cel mult 4 greșeli".
    QString rules() const;

private:
    QJsonObject data_;
};
