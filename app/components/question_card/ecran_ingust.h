#pragma once

class QWidget;

// Windows narrower than this many logical pixels get the narrow arrangement.
inline constexpr int kLatimeIngusta = 980;

// True when the widget's window is narrower than 980 logical pixels; an unknown width (a window
// never shown nor sized) counts as wide.
bool ecranIngust(const QWidget* widget);
