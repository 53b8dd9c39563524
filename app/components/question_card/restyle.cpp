#include "components/question_card/restyle.h"

#include <QWidget>

void restyle(QWidget* widget, const QString& styleSheet) {
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}
