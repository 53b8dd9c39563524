#pragma once

#include "api/exam_question.h"
#include "components/question_card/raspuns_aratat.h"
#include "components/test_layout/stare_intrebare.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

class AntetTest;
class Api;
class AsezareTest;
class CarteIntrebare;
class QPushButton;

// The questions of a finished test with the user's answer, the right one and the explanation. A
// question left unanswered can still be answered, or its solution shown, through the two actions.
class RevizieIntrebari : public QWidget {
    Q_OBJECT

public:
    using AnswerAction = std::function<QCoro::Task<RaspunsAratat>(ExamQuestion question, QString letters)>;
    using SolutionAction = std::function<QCoro::Task<RaspunsAratat>(ExamQuestion question)>;

    // `reports` is where a shown answer's question can be reported; none on the guest test.
    RevizieIntrebari(QList<ExamQuestion> questions, AntetTest* header, AnswerAction answer,
                     SolutionAction solution, QString unansweredNote, Api* reports,
                     QWidget* parent = nullptr);

    int index() const { return index_; }
    AsezareTest* testLayout() const { return layout_; }

private:
    void render();
    void build();
    QWidget* actionRow();
    QWidget* panel() const;
    bool answered(int k) const;
    QSet<QString> chosen() const;
    // The right letters once known: the test's own for an answered question, else the result's.
    std::optional<QString> correctAnswers() const;
    // The verdict on the user's answer to question k: given in the test, or here afterwards; none
    // while it has no answer.
    std::optional<bool> verdictOf(int k) const;
    StareIntrebare stateOf(int k) const;
    QCoro::Task<> request(std::function<QCoro::Task<RaspunsAratat>()> action, int questionId);

    QList<ExamQuestion> questions_;
    AntetTest* header_;
    AnswerAction answer_;
    SolutionAction solution_;
    QString unansweredNote_;
    Api* reports_;
    AsezareTest* layout_ = nullptr;
    int index_ = 0;
    bool busy_ = false;
    QHash<int, QSet<QString>> pending_;
    QHash<int, RaspunsAratat> results_;
    int builtIndex_ = -1;
    bool builtResult_ = false;
    CarteIntrebare* card_ = nullptr;
    QWidget* panel_ = nullptr;
    QPointer<QPushButton> reply_;
    QPointer<QPushButton> solve_;
};
