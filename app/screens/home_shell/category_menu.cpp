#include "screens/home_shell/category_menu.h"

#include "state/app_scope.h"

#include <QActionGroup>

CategoryMenu::CategoryMenu(AppState& state, QWidget* parent)
    : QMenu(parent) {
    setObjectName(QStringLiteral("categoryMenu"));
    setStyleSheet(
        QStringLiteral("QMenu { background: palette(alternate-base); border: 1px solid palette(mid);"
                       " border-radius: 8px; padding: 6px 0px; }"
                       "QMenu::item { min-height: %1px; padding: 0px 32px 0px 8px; font-size: 15px; }"
                       "QMenu::item:selected { background: palette(button); }"
                       "QMenu::indicator { width: 20px; height: 20px; padding-left: 8px; }")
            .arg(kItemHeight));
    auto* group = new QActionGroup(this);
    const std::optional<Category> current = state.currentCategory();
    for (const Category& category : state.categories) {
        const QString code = category.code();
        QAction* action = addAction(category.data().value(QStringLiteral("name")).toString(code));
        action->setCheckable(true);
        action->setChecked(current && current->code() == code);
        action->setData(code);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [&state, code] { state.selectCategory(code); });
    }
}

CategoryMenu* CategoryMenu::openBelow(QWidget* anchor) {
    auto* menu = new CategoryMenu(AppScope::read(anchor), anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(anchor->width());
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
    return menu;
}
