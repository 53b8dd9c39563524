#pragma once

#include <QWidget>

// The two chapter buttons: "Învață" opens the chapter's learning page, "Test" starts a chapter
// test. Both always enabled, also for chapter 0.
class ButoaneCapitol : public QWidget {
    Q_OBJECT

public:
    ButoaneCapitol(int chapterId, const QString& chapterName, QWidget* parent = nullptr);
};
