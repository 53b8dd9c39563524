#pragma once

#include <QString>
#include <functional>

class TopBar;
class QWidget;

// The top bar of a running test: "Ieși din test" in the leading place, the title, the theme
// button. It has no way back of its own: leaving a test always goes through its close.
TopBar* examTopBar(QWidget* page, const QString& title, std::function<void()> exit);
// Narrow windows: a lower bar without the title.
void setExamTopBarNarrow(TopBar* bar, const QString& title, bool narrow);
