#pragma once

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QWidget>

// "Grile cu video": the chapters that hold questions explained by video, each with the way to
// learn them video after video and the way to solve them.
class GrileVideoScreen : public QWidget {
    Q_OBJECT

public:
    explicit GrileVideoScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QJsonValue& answer);
    QWidget* chapterCard(const QJsonObject& chapter);
    // Shows a chapter page above this one; the home pages reload when it closes.
    QCoro::Task<> open(QWidget* page);

    QString category_;
};
