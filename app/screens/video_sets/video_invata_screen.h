#pragma once

#include "screens/video_sets/explained_question.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class ContentPage;
class QPushButton;
class QLabel;
class QVBoxLayout;
class TopBar;

// "Învață cu video": a chapter's video questions already answered and explained, one below the
// other, with the video tile of the chosen question on top; the tile plays it and queues the
// videos of the questions after it.
class VideoInvataScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kScrollMs = 300;

    VideoInvataScreen(const QString& category, int chapterId, const QString& chapterName,
                      QWidget* parent = nullptr);

    int current() const { return current_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* page(const QJsonValue& answer);
    QWidget* questionCard(int k);
    // Makes question k the one in the player and goes back to the top.
    void choose(int k);
    void showCurrent();
    // The top bar's leading width and the page's margins follow the window's width.
    void fitWidth();

    QString chapterName_;
    TopBar* bar_;
    QPushButton* exit_;
    QList<ExplainedQuestion> questions_;
    int current_ = 0;
    // The parts of the page shown now; a reload replaces the page with all of them.
    QPointer<ContentPage> content_;
    QVBoxLayout* tileSlot_ = nullptr;
    QPointer<QWidget> tile_;
    QLabel* listLine_ = nullptr;
    QList<QPushButton*> buttons_;
    QVariantAnimation scroll_;
};
