#include "components/top_actions/back_button.h"

#include "components/design/icon.h"
#include "ui/navigator.h"

#include <QToolButton>

QToolButton* backButton(QWidget* page) {
    auto* back = new QToolButton(page);
    back->setObjectName(QStringLiteral("back"));
    back->setToolTip(QStringLiteral("Înapoi"));
    back->setAccessibleName(back->toolTip());
    back->setCursor(Qt::PointingHandCursor);
    Icon::apply(back, QStringLiteral("arrow_back"), QPalette::WindowText);
    QObject::connect(back, &QToolButton::clicked, page, [page] { Navigator::of(page)->close(page); });
    return back;
}
