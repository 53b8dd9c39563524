#pragma once

#include "api/train_stat.h"
#include "screens/learning/step_page.h"

// Domain training: questions of one domain, or of all domains mixed, one after another without
// end; the board shows the running figures the service reports, from its percentage to its colour.
class TrainingScreen : public StepPage {
    Q_OBJECT

public:
    TrainingScreen(const QString& category, std::optional<int> domainId, std::optional<QString> domainName,
                   QWidget* parent = nullptr);

    // The board cells of the service's figures; none read as no answers yet.
    static QList<CelulaTablou> boardCells(const std::optional<TrainStat>& stat, int window, int minAnswers);

protected:
    std::optional<QString> description() const override;
    QList<CelulaTablou> cells() const override;
    QString hint() const override;
    QString emptyText() const override;
    bool canFetchMore() const override { return !busy(); }
    void atEnd() override { loadNext(); }
    QCoro::Task<QJsonValue> sendAnswer(int k, const QString& letters) override;
    RaspunsAratat shownAnswer(const AnswerResult& result) const override;
    void accepted(int k, const AnswerResult& result) override;

private:
    QCoro::Task<> loadNext();

    std::optional<int> domainId_;
    std::optional<TrainStat> stat_;
    int minAnswers_ = 10;
    int window_ = 26;
    bool noMore_ = false;
};
