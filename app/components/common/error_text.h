#pragma once

#include "ui/plain_label.h"

// A message in the theme's error colour.
class ErrorText : public PlainLabel {
    Q_OBJECT

public:
    explicit ErrorText(const QString& text = {}, QWidget* parent = nullptr);
};
