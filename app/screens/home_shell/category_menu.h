#pragma once

#include <QMenu>

class AppState;

// The list of licence categories, the current one checked; choosing one selects it.
class CategoryMenu : public QMenu {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 48;

    CategoryMenu(AppState& state, QWidget* parent);

    // Opens the menu below the widget; it deletes itself when closed.
    static CategoryMenu* openBelow(QWidget* anchor);
};
