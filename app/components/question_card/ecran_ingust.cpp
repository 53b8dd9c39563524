/*
 * Judges the whole window, not the widget itself: 979 is narrow, 980 is wide.
 */
#include "components/question_card/ecran_ingust.h"

#include <QWidget>

bool ecranIngust(const QWidget* widget) {
    const QWidget* window = widget->window();
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        return false;
    return window->width() < kLatimeIngusta;
}
