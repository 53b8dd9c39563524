#include "screens/home/lista_domenii.h"

#include "api/training_overview.h"
#include "screens/home/rand_domeniu.h"

#include <QVBoxLayout>

ListaDomenii::ListaDomenii(const TrainingOverview& overview, std::function<void(const TrainingDomain&)> open,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("listaDomenii"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const TrainingDomain& domain : overview.domains())
        column->addWidget(new RandDomeniu(
            domain, overview.window(), overview.minAnswers(), [open, domain] { open(domain); }, this));
}
