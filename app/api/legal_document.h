#pragma once

#include "api/legal_block.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A law chapter or a thematic page as the reader shows it. Texts missing from the answer read "";
// the lists read empty.
class LegalDocument {
public:
    explicit LegalDocument(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    QString lawName() const;
    QString label() const;
    QString title() const;
    QString articles() const;
    QString consolidated() const;
    QString intro() const;
    // The exam question sets: "name", "questionCount", "chapterId".
    QList<QJsonObject> questionSets() const;
    QList<LegalBlock> blocks() const;
    // The neighbour chapters: "eticheta" and "slug"; none when missing or null.
    std::optional<QJsonObject> previous() const;
    std::optional<QJsonObject> next() const;

    // A text member of any object of the reader, in its string form; "" when missing.
    static QString text(const QJsonObject& object, const QString& key);

private:
    QJsonObject data_;
};
