#pragma once

#include "components/question_card/ton_carte.h"

#include <QAbstractButton>
#include <QVariantAnimation>
#include <functional>
#include <optional>

class QLabel;

// One answer variant: letter box, text and, with a verdict, a check or cross. A click over the
// whole box runs the tap action; without one the variant is disabled and never shows hover.
class Varianta : public QAbstractButton {
    Q_OBJECT

public:
    enum class Stare { Corecta, Gresita, Selectata, Hover, Idle };

    struct Culori {
        QColor border;
        QColor background;
        QColor letterBox;
        QColor letter;
        QString icon; // empty when none
        QColor iconColour;
        bool operator==(const Culori&) const = default;
    };

    Varianta(QString letter, QString text, bool selected, std::function<void()> onTap,
             std::optional<bool> verdict, QWidget* parent = nullptr);

    // Shows another option in this box, as a card reused for the next question does.
    void setOption(QString letter, const QString& text);
    // Updates the inputs in place (the hover state is kept). With animate a change of colours
    // fades over; without, as for the first inputs of a question, they show at once.
    void setInputs(bool selected, std::function<void()> onTap, std::optional<bool> verdict, bool animate);

    static Stare stare(bool selected, bool enabled, bool hovered, std::optional<bool> verdict);
    static Culori culori(Stare stare, TonCarte ton);

    Stare stare() const;
    // The colours drawn now: part-way from the previous state's to this one's while a change runs.
    Culori shown() const;
    bool hovered() const { return hovered_; }
    QString letter() const { return letter_; }
    // The letter box's tooltip: the key that ticks the variant on a question page.
    QString keyTip() const { return QStringLiteral("Tasta ") + letter_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void nextCheckState() override {}

private:
    void refresh(bool animate);
    void applySizes();

    QString letter_;
    QLabel* text_;
    QWidget* letterBox_;
    QLabel* icon_;
    bool selected_ = false;
    std::function<void()> onTap_;
    std::optional<bool> verdict_;
    bool hovered_ = false;
    bool narrow_ = false;
    Culori from_;
    Culori to_;
    QVariantAnimation animation_;
};
