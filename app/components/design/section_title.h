#pragma once

#include "ui/plain_label.h"

// A section heading in the headline-small style, with room above and below.
class SectionTitle : public PlainLabel {
    Q_OBJECT

public:
    explicit SectionTitle(const QString& text, QWidget* parent = nullptr);
};
