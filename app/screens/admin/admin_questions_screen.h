#pragma once

#include "api/chapter.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Spinner;
class TopBar;

// "Întrebări": the question bank page by page, with a search, filters (the learners' open reports
// among them), a selection that can be moved to another chapter, and the way into the editor.
class AdminQuestionsScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminQuestionsScreen(QWidget* parent = nullptr);

private:
    QCoro::Task<> start();
    // Page 0 with the selection cleared, or the next page not yet loaded appended to the list.
    QCoro::Task<> load(bool fresh);
    QCoro::Task<> move();
    QCoro::Task<> openEditor(std::optional<int> id);
    void fillChapterFilter();
    void render();
    QWidget* card(const QJsonObject& question);
    void toggle(int id, bool on);

    TopBar* bar_;
    QLineEdit* search_;
    QComboBox* category_;
    QComboBox* chapter_;
    QComboBox* active_;
    QCheckBox* reported_;
    QLabel* error_;
    QVBoxLayout* cards_;
    Spinner* spinner_;
    QPushButton* more_;
    QWidget* selectionBar_;
    QLabel* selectionCount_;

    QList<Chapter> chapters_;
    QList<QJsonObject> questions_;
    QList<int> selection_;
    // The page that "Încă" asks for.
    int nextPage_ = 0;
    int total_ = 0;
    bool loading_ = false;
    // Answers of an older fresh load are dropped.
    int generation_ = 0;
};
