#pragma once

#include "api/legal_block.h"

#include <QWidget>

// One block of a law chapter or page: a text set by blockLook, a table or a grid of signs.
class Bloc : public QWidget {
    Q_OBJECT

public:
    explicit Bloc(const LegalBlock& block, QWidget* parent = nullptr);
};
