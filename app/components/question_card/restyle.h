#pragma once

class QString;
class QWidget;

// Gives the widget its own style sheet unless it already has that one: setting a style sheet
// polishes the widget and its children again (fonts, palettes, text layouts), even the same one.
void restyle(QWidget* widget, const QString& styleSheet);
