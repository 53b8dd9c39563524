#include "screens/home_shell/category_picker.h"

#include "components/design/icon.h"
#include "screens/home_shell/category_menu.h"

CategoryPicker::CategoryPicker(QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("categoryPicker"));
    setToolTip(QStringLiteral("Categoria de permis"));
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 10px;"
                                 " padding: 5px 12px 5px 8px; font-size: 14px; font-weight: 600; }"
                                 "QToolButton:hover { background: palette(button); }"));
    Icon::apply(this, QStringLiteral("badge"), QPalette::ButtonText, 18);
    connect(this, &QToolButton::clicked, this, [this] { CategoryMenu::openBelow(this); });
}
