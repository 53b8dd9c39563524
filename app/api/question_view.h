#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// The question itself: text, picture and answer variants.
class QuestionView {
public:
    explicit QuestionView(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int id() const;
    // Required: throws MalformedAnswer when missing.
    QString text() const;
    // A path on the service beginning with "/", to be prefixed with the base URL.
    std::optional<QString> imageUrl() const;
    // Answer letter to answer text; empty when missing.
    QMap<QString, QString> options() const;

private:
    QJsonObject data_;
};
