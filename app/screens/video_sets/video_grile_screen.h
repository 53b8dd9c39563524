#pragma once

#include "screens/learning/step_page.h"

// "Rezolvă grilele": the video questions of one chapter as a test of fixed length; each answer
// brings the question's video, the correct answer and the written explanation.
class VideoGrileScreen : public StepPage {
    Q_OBJECT

public:
    VideoGrileScreen(const QString& category, int chapterId, const QString& chapterName,
                     QWidget* parent = nullptr);

protected:
    QString heading(int n) const override;
    QString subtitle() const override;
    std::optional<QString> description() const override;
    QList<CelulaTablou> cells() const override;
    QString hint() const override;
    QString nextLabel() const override { return QStringLiteral("Următoarea grilă"); }
    std::optional<QString> doneText() const override;
    QString emptyText() const override;
    QCoro::Task<QJsonValue> sendAnswer(int k, const QString& letters) override;

private:
    int chapterId_;
};
