#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The user's figures in one chapter, as the progress record lists them.
class ChapterProgress {
public:
    explicit ChapterProgress(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // 0 when absent.
    int chapterId() const;
    QString name() const;
    int totalQuestions() const;
    int seen() const;
    int learned() const;
    int wrong() const;
    std::optional<double> learnedPct() const;
    std::optional<double> seenPct() const;
    std::optional<double> correctnessPct() const;

private:
    QJsonObject data_;
};
