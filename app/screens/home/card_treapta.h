#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// A step of the programme as a card: the dot, the percentage when there is one, the text and a
// yellow button that runs the action.
class CardTreapta : public QWidget {
    Q_OBJECT

public:
    CardTreapta(const std::optional<QString>& color, const QString& text, const QString& buttonLabel,
                const QString& buttonIcon, std::function<void()> action, std::optional<int> pct,
                QWidget* parent = nullptr);
};
