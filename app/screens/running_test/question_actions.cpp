/*
 * Creates a button whose kind decides both its style property and the colour role of its icon;
 * connecting the click is left to the caller.
 */
#include "screens/running_test/question_actions.h"

#include "components/design/icon.h"

#include <QPushButton>

QPushButton* actionButton(const QString& objectName, const QString& label, ButtonKind kind,
                          const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Filled sets no property, so it keeps the default button look.
    if (kind == ButtonKind::Outlined)
        button->setProperty("variant", QStringLiteral("outlined"));
    else if (kind == ButtonKind::Text)
        button->setProperty("variant", QStringLiteral("text"));
    // An empty icon name gives a button with text only.
    if (!icon.isEmpty())
        Icon::apply(button, icon,
                    kind == ButtonKind::Filled ? QPalette::HighlightedText : QPalette::Highlight, 20);
    return button;
}
