#pragma once

#include "components/test_layout/celula_tablou.h"
#include "screens/exam/clock.h"
#include "screens/trial/trial_session.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

class AsezareTest;
class CarteIntrebare;
class QPushButton;
class TablouTest;
class TopBar;

// The daily guest test: a purely local countdown, answers sent one by one and all again at the
// end, the limit of wrong answers enforced by the page itself.
class TrialExamScreen : public QWidget {
    Q_OBJECT

public:
    explicit TrialExamScreen(QJsonObject trial, QWidget* parent = nullptr,
                             std::shared_ptr<const Clock> clock = Clock::system());

    const TrialSession& session() const { return session_; }
    std::chrono::milliseconds remaining() const { return remaining_; }
    bool finishing() const { return finishing_; }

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
    void mergi(int k);
    QCoro::Task<> send();
    QCoro::Task<> vezi();
    QCoro::Task<> finish();
    QCoro::Task<> exit();

    TrialSession session_;
    std::shared_ptr<const Clock> clock_;
    QTimer timer_;
    QDateTime deadline_;
    std::chrono::milliseconds remaining_{0};
    bool finishing_ = false;
    TopBar* bar_;
    AsezareTest* layout_ = nullptr;
    TablouTest* board_ = nullptr;
    int builtIndex_ = -1;
    bool builtClosed_ = false;
    bool builtRevealed_ = false;
    bool builtNarrow_ = false;
    QPointer<CarteIntrebare> card_;
    QPointer<QPushButton> send_;
    QPointer<QPushButton> reveal_;
    QPointer<QPushButton> later_;
    QPointer<QPushButton> clear_;
    QPointer<QPushButton> next_;
    QPointer<QPushButton> result_;
};
