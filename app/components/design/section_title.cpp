#include "components/design/section_title.h"

SectionTitle::SectionTitle(const QString& text, QWidget* parent)
    : PlainLabel(text, parent) {
    setObjectName(QStringLiteral("sectionTitle"));
    setProperty("textStyle", QStringLiteral("headlineSmall"));
    setWordWrap(true);
    setContentsMargins(0, 24, 0, 10);
}
