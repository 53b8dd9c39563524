#include "screens/category_choice_screen.h"

#include "components/common/content_page.h"
#include "components/design/antet_pagina.h"
#include "components/design/grila_butoane.h"
#include "components/design/icon.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "screens/home_shell/category_tile.h"
#include "state/app_scope.h"

#include <QVBoxLayout>

CategoryChoiceScreen::CategoryChoiceScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("categoryChoice"));
    AppState& state = AppScope::read(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Categoria de permis"), this);
    for (QWidget* action : topActions(bar))
        bar->addAction(action);
    layout->addWidget(bar);

    auto* page = new ContentPage(this, 900, QMargins(16, 16, 16, 16), true);
    const QColor blue = QColor::fromRgb(CategoryTile::kBlue);
    page->addWidget(new AntetPagina(QStringLiteral("Pentru ce categorie înveți?"),
                                    Icon::icon(QStringLiteral("badge"), Qt::white, 30, devicePixelRatioF()),
                                    QStringLiteral("O poți schimba oricând, din meniu."), blue));
    auto* grid = new GrilaButoane(3, kWideFrom);
    for (const Category& category : state.categories) {
        auto* tile = new CategoryTile(category, grid);
        const QString code = tile->code();
        connect(tile, &CategoryTile::clicked, this, [&state, code] { state.selectCategory(code); });
        grid->addWidget(tile);
    }
    page->addWidget(grid);
    layout->addWidget(page, 1);
}
