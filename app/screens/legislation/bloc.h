#pragma once

#include "api/legal_block.h"

#include <QWidget>

// A table or sign-grid block of a law chapter or page, with its space above and below; text
// blocks are set by TextRun.
class Bloc : public QWidget {
    Q_OBJECT

public:
    explicit Bloc(const LegalBlock& block, QWidget* parent = nullptr);
};
