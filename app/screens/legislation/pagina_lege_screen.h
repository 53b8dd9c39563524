#pragma once

#include "api/legal_document.h"

#include <QWidget>

class Loader;
class TopBar;

// One thematic page: headline, introduction, question sets and blocks. Loads again when the
// studied category changes.
class PaginaLegeScreen : public QWidget {
    Q_OBJECT

public:
    explicit PaginaLegeScreen(QString code, QWidget* parent = nullptr);

private:
    void refresh();
    QWidget* page(const LegalDocument& document);

    QString code_;
    QString category_;
    TopBar* bar_;
    Loader* loader_;
};
