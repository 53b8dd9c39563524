#pragma once

#include <QWidget>

// Stands above the shell for an activity that is not built yet: a top bar with the way back and
// the top actions, and a placeholder that names the activity.
class ActivityPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit ActivityPlaceholder(const QString& name, QWidget* parent = nullptr);
};
