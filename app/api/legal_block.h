#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One block of a law chapter or thematic page: a heading, a paragraph, a numbered item, a note,
// a table or a grid of road signs. Every member is optional.
class LegalBlock {
public:
    explicit LegalBlock(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // "p" when missing or not a text.
    QString type() const;
    QString text() const;
    // The number as printed in the law ("(1)", "a)"); none when missing.
    std::optional<QString> number() const;
    // Nesting level; 0 when missing, negative or not a number.
    int level() const;
    QList<QJsonObject> rows() const;
    QList<QJsonObject> signs() const;

    // A value in its string form, so a number in "nr" reads as printed; none when missing or null.
    static std::optional<QString> shown(const QJsonValue& value);

private:
    QJsonObject data_;
};
