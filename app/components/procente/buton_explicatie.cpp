#include "components/procente/buton_explicatie.h"

#include "components/design/icon.h"
#include "components/procente/explanation_dialog.h"

ButonExplicatie::ButonExplicatie(Marime marime, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("butonExplicatie"));
    setToolTip(indemn(marime));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { padding: 3px; border-radius: 13px; }"));
    // Highlight carries the theme's primary colour.
    Icon::apply(this, QStringLiteral("info"), QPalette::Highlight, 20);
    connect(this, &QToolButton::clicked, this, [this, marime] { arataExplicatie(this, marime); });
}

QString ButonExplicatie::indemn(Marime marime) {
    return QStringLiteral("Ce înseamnă „%1”?").arg(titluMarime(marime));
}
