#pragma once

#include "api/legal_document.h"

#include <QWidget>

class Loader;
class TopBar;

// One chapter of a law: headline, question sets, the blocks, the neighbour chapters and the
// source. Loads again when the studied category changes.
class LegeCapitolScreen : public QWidget {
    Q_OBJECT

public:
    LegeCapitolScreen(QString law, QString slug, QWidget* parent = nullptr);

private:
    void refresh();
    QWidget* page(const LegalDocument& chapter);
    QWidget* neighbourBar(const LegalDocument& chapter);
    // The neighbour takes this page's place, so going back leaves the reader for the index.
    void openNeighbour(const QString& slug);

    QString law_;
    QString slug_;
    QString category_;
    TopBar* bar_;
    Loader* loader_;
};
