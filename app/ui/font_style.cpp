#include "ui/font_style.h"

QString fontStyle(const QFont& font) {
    QString css =
        QStringLiteral("font-family: \"%1\"; font-weight: %2;").arg(font.family()).arg(int(font.weight()));
    if (font.pixelSize() > 0)
        css += QStringLiteral(" font-size: %1px;").arg(font.pixelSize());
    else
        css += QStringLiteral(" font-size: %1pt;").arg(font.pointSizeF());
    if (font.italic())
        css += QStringLiteral(" font-style: italic;");
    return css;
}
