#pragma once

#include "components/question_card/question_card.h"

#include <QColor>

class EtichetaCarte;
class QLabel;

// The framed question card: an amber strip, the heading with an optional tag, and a filling
// QuestionCard (pictures up to 560 high). The heading row is left out when the question's picture
// leads (image-first scope on and the question has a picture).
class CarteIntrebare : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kMaxPoza = 560;

    CarteIntrebare(const QString& heading, std::optional<QString> tagText, std::optional<QColor> tagColour,
                   QuestionView question, QSet<QString> selected, QuestionCard::OnChoose onChoose,
                   std::optional<QString> correctAnswers, QWidget* actions, QWidget* parent = nullptr);

    QuestionCard* card() const { return card_; }
    QWidget* headingRow() const { return headingRow_; }
    void setAnswerState(QSet<QString> selected, QuestionCard::OnChoose onChoose,
                        std::optional<QString> correctAnswers);
    // Shows another question in this card, as the constructor would have built it.
    void setQuestion(const QString& heading, std::optional<QString> tagText, std::optional<QColor> tagColour,
                     QuestionView question, QSet<QString> selected, QuestionCard::OnChoose onChoose,
                     std::optional<QString> correctAnswers, QWidget* actions);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();
    void setTag(std::optional<QString> text, std::optional<QColor> colour);

    bool hasPicture_;
    QWidget* headingRow_;
    QLabel* heading_;
    EtichetaCarte* tag_ = nullptr;
    QuestionCard* card_;
    bool narrow_ = false;
};
