#pragma once

#include <QToolButton>

// The category chip of the narrow top bar; it opens the list of categories.
class CategoryPicker : public QToolButton {
    Q_OBJECT

public:
    explicit CategoryPicker(QWidget* parent = nullptr);
};
