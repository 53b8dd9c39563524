#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

class QWidget;

struct StartTestOptions {
    std::optional<int> chapterId;
    // "invatare" opens the continuous learning page instead of an exam.
    bool continuousLearning = true;
    // The new page takes the place of the top page instead of going above it.
    bool replace = false;
};

// Every test, learning and training page is opened here. Each completes when the page it opened
// (or the page that replaced it) closes, and then moves the data version on once, so the home
// pages reload their figures; a start that failed shows the error and changes nothing.
QCoro::Task<> startTest(QWidget* context, QString mode, StartTestOptions options = {});
QCoro::Task<> openLearning(QWidget* context, int chapterId, QString chapterName);
QCoro::Task<> openTraining(QWidget* context, std::optional<int> domainId = std::nullopt,
                           std::optional<QString> domainName = std::nullopt);

// The body of POST /api/exams: chapterId only when one is given.
QJsonObject examRequest(const QString& category, const QString& mode, std::optional<int> chapterId);
