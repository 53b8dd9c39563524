#pragma once

#include "api/question_view.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class FaraInaltimeFireasca;
class NetworkPicture;
class QLabel;
class QVBoxLayout;
class Varianta;

// The question body: text, picture with its zoom badge, the variants, the page's actions and the
// hint. It shows the page's state and reports clicks; with fill it fits the height the test
// layout gives it, the picture taking what is left. Follows the image-first scope above it.
class QuestionCard : public QWidget {
    Q_OBJECT

public:
    // Called with the clicked letter; empty makes the card read-only.
    using OnChoose = std::function<void(const QString& letter)>;

    QuestionCard(QuestionView question, QSet<QString> selected, OnChoose onChoose,
                 std::optional<QString> correctAnswers, qreal maxPictureHeight, QWidget* actions, bool fill,
                 QWidget* parent = nullptr);

    // Shows another question in the same widgets (a page moving on builds no new card); the old
    // actions row goes once the current event is over, as one of its buttons may have asked this.
    // The variants of another question take their first colours at once.
    void setQuestion(QuestionView question, QWidget* actions);
    // Updates selection, choice and verdicts in place, keeping hover and the loaded picture.
    void setAnswerState(QSet<QString> selected, OnChoose onChoose, std::optional<QString> correctAnswers);

    // The verdict of one variant: none without correct answers; true for a correct letter; false
    // for a chosen wrong one; none otherwise.
    static std::optional<bool> verdict(const QString& letter, const QSet<QString>& selected,
                                       const std::optional<QString>& correctAnswers);

    const QList<Varianta*>& variante() const { return variante_; }
    NetworkPicture* poza() const { return poza_; }
    QLabel* hint() const { return hint_; }
    // True when the picture is laid out above the question text.
    bool pictureFirst() const { return pictureFirst_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();
    void setVariants();
    void updateVariants();

    QuestionView question_;
    QSet<QString> selected_;
    OnChoose onChoose_;
    std::optional<QString> correctAnswers_;
    qreal maxPictureHeight_;
    QWidget* actions_;
    bool fill_;

    QVBoxLayout* column_;
    QLabel* text_;
    QLabel* hint_;
    QWidget* variantsBox_;
    QVBoxLayout* variantsColumn_;
    QList<Varianta*> variante_;
    FaraInaltimeFireasca* pictureBlock_ = nullptr;
    NetworkPicture* poza_ = nullptr;
    bool stretched_ = false;
    bool narrow_ = false;
    bool pictureFirst_ = false;
    // The next answer state is the first of a question just filled in: no fading from the last.
    bool refilled_ = true;
};
