/*
 * Wraps one block in a column without spacing: type "tabel" hands its rows to Tabel, and any other
 * type falls through to Semne with its signs.
 */
#include "screens/legislation/bloc.h"

#include "screens/legislation/semne.h"
#include "screens/legislation/tabel.h"

#include <QVBoxLayout>

Bloc::Bloc(const LegalBlock& block, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("bloc"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (block.type() == u"tabel") {
        layout->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(new Tabel(block.rows(), this));
    } else {
        layout->setContentsMargins(0, 8, 0, 4);
        layout->addWidget(new Semne(block.signs(), this));
    }
}
