#include "components/design/click_through_labels.h"

#include <QLabel>

void passLabelClicksTo(QWidget* clickable) {
    for (QLabel* label : clickable->findChildren<QLabel*>()) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}
