#pragma once

#include "api/chapter.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class TopBar;

// The editor of one question, or of a new one. Closes with true after a successful save; a save
// that another administrator's change overtook offers the newer version instead.
class AdminQuestionEditScreen : public QWidget {
    Q_OBJECT

public:
    AdminQuestionEditScreen(std::optional<int> id, QList<Chapter> chapters, QWidget* parent = nullptr);

    // The body that a save sends, from what the editor holds now.
    QJsonObject body() const;

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    void showForm();
    void showSaving();
    void updateTitle();
    QCoro::Task<> showImage(QPointer<QLabel> place, QString path);

    std::optional<int> id_;
    QList<Chapter> chapters_;
    TopBar* bar_;
    QPushButton* barSave_;
    QStackedLayout* stack_;
    QWidget* form_ = nullptr;
    QPushButton* formSave_ = nullptr;

    // The six texts as loaded, and their editors once the form is shown.
    QMap<QString, QString> texts_;
    QMap<QString, QPlainTextEdit*> editors_;
    QSet<QChar> correct_;
    std::optional<int> chapterId_;
    bool active_ = true;
    std::optional<int> version_;
    std::optional<QString> imagePath_;
    std::optional<QString> slug_;
    QStringList categories_;
    QStringList tags_;
    QList<QJsonObject> allTags_;
    // The learners' open reports, as loaded.
    QList<QJsonObject> reports_;
    bool loading_ = true;
    bool saving_ = false;
};
