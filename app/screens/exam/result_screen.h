#pragma once

#include "api/exam_view.h"

#include <QWidget>

// The outcome of a finished exam: verdict, counts, mistakes by chapter and what to do next.
class ResultScreen : public QWidget {
    Q_OBJECT

public:
    explicit ResultScreen(int examId, QWidget* parent = nullptr);

    int examId() const { return examId_; }

private:
    QWidget* page(const ExamView& exam);
    QWidget* mistakeCard(const QJsonObject& entry, QWidget* parent);
    QWidget* recommendationCard(const Recommendation& recommendation, QWidget* parent);

    int examId_;
};
