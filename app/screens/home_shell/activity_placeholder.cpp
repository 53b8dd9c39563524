#include "screens/home_shell/activity_placeholder.h"

#include "components/top_actions/page_top_bar.h"
#include "screens/placeholder_page.h"

#include <QVBoxLayout>

ActivityPlaceholder::ActivityPlaceholder(const QString& name, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("activityPlaceholder"));
    setAccessibleName(name);
    addPageTopBar(this, name)->addWidget(new PlaceholderPage(name, this), 1);
}
