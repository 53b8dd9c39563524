#include "components/top_actions/page_top_bar.h"

#include "components/top_actions/back_button.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"

#include <QVBoxLayout>

QVBoxLayout* addPageTopBar(QWidget* page, const QString& title) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(title, page);
    bar->setLeading(backButton(page));
    for (QWidget* action : topActions(bar))
        bar->addAction(action);
    layout->addWidget(bar);
    return layout;
}
