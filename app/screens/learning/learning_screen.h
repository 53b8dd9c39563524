#pragma once

#include "screens/learning/step_page.h"

// "Mediu de învățare": the service's learning queue of a category, or of one of its chapters, one
// question at a time with the answer shown after each one, until the service has nothing left.
class LearningScreen : public StepPage {
    Q_OBJECT

public:
    LearningScreen(const QString& category, std::optional<int> chapterId, std::optional<QString> title,
                   QWidget* parent = nullptr);

    bool finished() const { return finished_; }

protected:
    std::optional<QString> description() const override;
    QList<CelulaTablou> cells() const override;
    QString hint() const override;
    std::optional<QString> doneText() const override;
    QString emptyText() const override;
    bool canFetchMore() const override;
    void atEnd() override;
    QCoro::Task<QJsonValue> sendAnswer(int k, const QString& letters) override;
    void accepted(int k, const AnswerResult& result) override;

private:
    QCoro::Task<> loadNext();

    std::optional<int> chapterId_;
    int remaining_ = 0;
    int total_ = 0;
    bool finished_ = false;
    int answered_ = 0;
    int correct_ = 0;
};
