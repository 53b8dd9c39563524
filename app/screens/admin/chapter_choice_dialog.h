#pragma once

#include "components/common/dimmed_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class Chapter;

// A list of chapters to pick one from; closing it picks none.
class ChapterChoiceDialog : public DimmedDialog {
    Q_OBJECT

public:
    ChapterChoiceDialog(QWidget* parent, const QString& title, const QList<Chapter>& chapters);

    int chosen() const { return chosen_; }

private:
    int chosen_ = 0;
};

// The id of the chapter picked, or nothing when the dialog was closed without a choice.
QCoro::Task<std::optional<int>> chooseChapter(QWidget* where, QString title, QList<Chapter> chapters);
