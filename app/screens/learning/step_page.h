#pragma once

#include "api/answer_result.h"
#include "api/question_view.h"
#include "components/question_card/question_card.h"
#include "components/question_card/raspuns_aratat.h"
#include "components/test_layout/celula_tablou.h"
#include "components/test_layout/stare_intrebare.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class AntetTest;
class AsezareTest;
class ButoaneRepere;
class CarteIntrebare;
class PanouRaspuns;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RepereRaspuns;
class TablouTest;
class TopBar;

// One question shown on a step page: the letters ticked and, once the service has checked them,
// the shown answer, after which the step is read-only.
struct Step {
    QuestionView question;
    QSet<QString> selected;
    std::optional<RaspunsAratat> shown;
};

// A page of questions checked one by one as they are answered ("Verifică"), on the test layout.
// Steps are kept for the life of the page, so the user can go back to earlier ones; the pages
// built on it decide where questions come from, how an answer is sent and what the board shows.
class StepPage : public QWidget {
    Q_OBJECT

public:
    const QList<Step>& steps() const { return steps_; }
    int index() const { return index_; }
    bool busy() const { return busy_; }
    AsezareTest* testLayout() const { return layout_; }

protected:
    // The exit button's words on a wide and on a narrow window, and the leading widths.
    struct Exit {
        QString wide;
        QString narrow = QStringLiteral("Ieși");
        int wideWidth = 150;
        int narrowWidth = 92;
    };

    StepPage(const QString& title, const QString& category, Exit exit, QWidget* parent);

    const QString& title() const { return title_; }
    const QString& category() const { return category_; }
    bool hasLoadError() const { return loadError_.has_value(); }

    // Runs a request for questions: busy meanwhile; take() reads the answer (and may add steps),
    // a failure becomes the load error that replaces the body.
    QCoro::Task<> load(std::function<QCoro::Task<QJsonValue>()> request,
                       std::function<void(const QJsonValue&)> take);
    // Adds a step at the end, shown at once unless told otherwise.
    void append(const QuestionView& question, bool show = true);
    // Moves to the following step, or runs atEnd() on the last one.
    void advance();
    void render();

    // The question card's heading for step n (from 1), "Întrebarea n".
    virtual QString heading(int n) const;
    virtual QString subtitle() const;
    virtual std::optional<QString> description() const = 0;
    virtual QList<CelulaTablou> cells() const = 0;
    // The panel's hint before the answer is checked.
    virtual QString hint() const = 0;
    virtual QString nextLabel() const { return QStringLiteral("Următoarea întrebare"); }
    // The words shown in place of the next button on an answered step, if any.
    virtual std::optional<QString> doneText() const { return std::nullopt; }
    // The body when there is no step and nothing is running.
    virtual QString emptyText() const = 0;
    // Whether the forward control of the last step asks for more, and the asking.
    virtual bool canFetchMore() const { return false; }
    virtual void atEnd() {}
    // Sends the letters of step k and returns the service's verdict.
    virtual QCoro::Task<QJsonValue> sendAnswer(int k, const QString& letters) = 0;
    // What the step shows of the service's verdict.
    virtual RaspunsAratat shownAnswer(const AnswerResult& result) const { return RaspunsAratat::din(result); }
    // The verdict on step k has been taken into the step; counters and figures follow it here.
    virtual void accepted(int k, const AnswerResult& result) {
        Q_UNUSED(k)
        Q_UNUSED(result)
    }

    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Body { None, Error, Steps, Spinner, Empty };
    struct Built {
        int index = -1;
        bool answered = false;
        bool done = false;
        bool narrow = false;
        bool operator==(const Built&) const = default;
    };

    QCoro::Task<> verify();
    void goTo(int k);
    void showBody(Body body);
    void buildStep();
    QuestionCard::OnChoose chooser();
    std::optional<QString> correctAnswers() const;
    QWidget* actionRow();
    void fillPanel();
    // Shows the actions of the current step in the card's row.
    void updateActions();
    StareIntrebare stateOf(int k) const;
    void updateBar();

    QString title_;
    QString category_;
    Exit exit_;
    QList<Step> steps_;
    int index_ = 0;
    bool busy_ = true;
    std::optional<QString> loadError_;
    RepereRaspuns* anchors_;

    TopBar* bar_;
    QPushButton* exitButton_;
    QVBoxLayout* column_;
    Body body_ = Body::None;
    QWidget* bodyWidget_ = nullptr;
    AsezareTest* layout_ = nullptr;
    TablouTest* board_ = nullptr;
    AntetTest* header_ = nullptr;
    CarteIntrebare* card_ = nullptr;
    PanouRaspuns* panel_ = nullptr;
    Built built_;
    // The card's action row, made with the card and kept with it: each step shows its part.
    QWidget* actions_ = nullptr;
    QPushButton* verify_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* next_ = nullptr;
    QLabel* done_ = nullptr;
    ButoaneRepere* anchorButtons_ = nullptr;
};
