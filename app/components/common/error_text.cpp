#include "components/common/error_text.h"

ErrorText::ErrorText(const QString& text, QWidget* parent)
    : PlainLabel(text, parent) {
    setObjectName(QStringLiteral("errorText"));
    setProperty("errorText", true);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}
