#pragma once

#include "api/exam_view.h"
#include "components/test_layout/celula_tablou.h"
#include "components/test_layout/stare_intrebare.h"
#include "screens/exam/clock.h"
#include "screens/exam/exam_session.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

class AsezareTest;
class CarteIntrebare;
class QPushButton;
class RepereRaspuns;
class TablouTest;
class TopBar;

// Runs one exam the service has just created or resumed, one question at a time, and replaces
// itself with the result page when the exam ends: the service says so, the user leaves, the
// local countdown runs out, or the service refuses an answer because the exam is over.
class ExamScreen : public QWidget {
    Q_OBJECT

public:
    explicit ExamScreen(ExamView exam, QWidget* parent = nullptr,
                        std::shared_ptr<const Clock> clock = Clock::system());
    ~ExamScreen() override;

    const ExamSession& session() const { return session_; }
    // Time left at the last tick; none for an exam without a deadline.
    std::optional<std::chrono::milliseconds> remaining() const { return remaining_; }
    AsezareTest* asezare() const { return layout_; }

    // Closes the exam after the user confirms, as "Ieși din test" does.
    QCoro::Task<> leave();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tick();
    void render();
    void buildQuestion();
    void updateActions();
    QWidget* actionRow(bool narrow);
    QWidget* panel() const;
    QList<CelulaTablou> cells() const;
    QString note() const;
    StareIntrebare stare(int k) const;
    void mergi(int k);
    QCoro::Task<> answer();
    QCoro::Task<> finish(bool ask = false, bool timeUp = false);
    void openResult();

    ExamView exam_;
    QString modeName_;
    ExamSession session_;
    std::shared_ptr<const Clock> clock_;
    QTimer timer_;
    QDateTime localDeadline_;
    std::optional<std::chrono::milliseconds> remaining_;
    TopBar* bar_;
    AsezareTest* layout_ = nullptr;
    TablouTest* board_ = nullptr;
    RepereRaspuns* anchors_;
    // What the question on screen was built for; a change of any of them builds it again.
    int builtIndex_ = -1;
    bool builtSent_ = false;
    bool builtNarrow_ = false;
    QPointer<CarteIntrebare> card_;
    QPointer<QPushButton> send_;
    QPointer<QPushButton> later_;
    QPointer<QPushButton> clear_;
    QPointer<QPushButton> next_;
};
