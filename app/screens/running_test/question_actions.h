#pragma once

#include <QString>

class QPushButton;
class QWidget;

enum class ButtonKind { Filled, Outlined, Text };

// A button of a question card's action row, found by tests through its object name.
QPushButton* actionButton(const QString& objectName, const QString& label, ButtonKind kind,
                          const QString& icon, QWidget* parent);
