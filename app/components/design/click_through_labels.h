#pragma once

class QWidget;

// Makes the labels inside a clickable widget (a row, a tile, a card) take no mouse input: a press on
// their words reaches the widget and the pointer over them is the widget's. A selectable page leaves
// such labels as they are, so the order in which both are applied does not matter.
void passLabelClicksTo(QWidget* clickable);
