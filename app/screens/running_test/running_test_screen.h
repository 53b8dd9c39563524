#pragma once

#include "components/test_layout/celula_tablou.h"
#include "components/test_layout/stare_intrebare.h"
#include "state/clock.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AntetTest;
class Api;
class AsezareTest;
class CarteIntrebare;
class PanouRaspuns;
class QBoxLayout;
class QuestionSession;
class RepereRaspuns;
class TablouTest;
class TopBar;

// The page of a running test, one question at a time: the top bar with "Ieși din test", a
// countdown, the score board, the question card with its action row and the answer panel, placed by
// the test layout. The pages built on it decide how an answer is judged and how the test ends.
class RunningTestScreen : public QWidget {
    Q_OBJECT

public:
    // Time left at the last tick; none before a countdown has stored one.
    std::optional<std::chrono::milliseconds> remaining() const { return remaining_; }
    AsezareTest* testLayout() const { return layout_; }
    // How often the countdown reads the clock; a second unless a test wants it sooner.
    void setTickInterval(std::chrono::milliseconds interval) { timer_.setInterval(interval); }

    // Ends the test after the user confirms, as "Ieși din test" does.
    virtual QCoro::Task<> leave() = 0;

protected:
    // What stays the same on every question of the page.
    struct Setup {
        // "Categoria …": the card's tag and the start of the header's subtitle; none leaves both out.
        std::optional<QString> category;
        std::optional<QString> description; // under the header's title
        // The panel's note: after "Ai răspuns " and the sent letters, or on a question not yet sent.
        QString sentNote;
        QString openNote;
        QString nextLabel = QStringLiteral("Următoarea fără răspuns");
        bool gridVerdicts = false;        // the number grid tells right answers from wrong ones
        RepereRaspuns* anchors = nullptr; // the targets of the page's explanation and video buttons
        Api* reports = nullptr;           // where a shown answer's question is reported; none for guests
    };

    RunningTestScreen(const QString& title, std::shared_ptr<const Clock> clock, QWidget* parent);

    // Shows the session the page owns: a spinner when it has no questions, else the test layout.
    void showSession(QuestionSession& session, Setup setup);
    // Ticks at once, then at every tick interval, until `deadline`; `before` is what the board
    // shows until a tick stores the time left.
    void startCountdown(const QDateTime& deadline,
                        std::optional<std::chrono::milliseconds> before = std::nullopt);
    void stopCountdown() { timer_.stop(); }
    const Clock& clock() const { return *clock_; }

    void render();
    void goTo(int k);
    // Marks a request about the current question running or ended, and shows it.
    void setBusy(bool busy);
    QCoro::Task<bool> confirmLeave();
    QPushButton* nextButton() const { return next_; }

    // "Trimite răspunsul".
    virtual QCoro::Task<> send() = 0;
    // The countdown has run out.
    virtual void timeUp() = 0;
    // The page's own buttons: after "Trimite răspunsul" on an open question, after the way to the
    // next open question on a closed one.
    virtual void addActions(QBoxLayout* row, bool closed) = 0;
    virtual void updateActions();

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the question on screen was built for; a change of any of them builds it again.
    struct Built {
        int index = -1;
        bool closed = false;
        bool revealed = false;
        bool narrow = false;
        bool operator==(const Built&) const = default;
    };

    void tick();
    Built buildKey() const;
    void buildQuestion();
    QWidget* actionRow(bool narrow);
    PanouRaspuns* panel();
    QList<CelulaTablou> cells() const;
    StareIntrebare stateOf(int k) const;
    QString note() const;
    std::function<void(const QString&)> chooser();
    std::optional<QString> correctAnswers() const;

    QString title_;
    std::shared_ptr<const Clock> clock_;
    QuestionSession* session_ = nullptr;
    Setup setup_;
    QTimer timer_;
    QDateTime deadline_;
    std::optional<std::chrono::milliseconds> remaining_;
    TopBar* bar_;
    AsezareTest* layout_ = nullptr;
    TablouTest* board_ = nullptr;
    Built built_;
    // Made once and refilled on every question: building them anew costs more than a frame.
    AntetTest* header_ = nullptr;
    CarteIntrebare* card_ = nullptr;
    PanouRaspuns* panel_ = nullptr; // the one shown
    // The panel of open questions, with the note it shows.
    PanouRaspuns* notePanel_ = nullptr;
    QString notePanelText_;
    QPointer<QPushButton> send_;
    QPointer<QPushButton> later_;
    QPointer<QPushButton> clear_;
    QPointer<QPushButton> next_;
};
