#include "screens/chapters/domenii_screen.h"

#include "api/formatters.h"
#include "api/progress_requests.h"
#include "api/training_overview.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/buton_mare.h"
#include "components/design/icon.h"
#include "screens/exam/test_launcher.h"
#include "screens/home/lista_domenii.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QVBoxLayout>

namespace {

QCoro::Task<TrainingOverview> loadOverview(Api& api, QString category) {
    const QJsonValue answer = co_await api.get(ProgressRequests::trainingOverview(category));
    co_return TrainingOverview(answer.toObject());
}

} // namespace

DomeniiScreen::DomeniiScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("domeniiScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppState& state = AppScope::read(this);
    Api& api = state.api();
    layout->addWidget(Loader::create<TrainingOverview>(
        this, [&api, category = state.categoryCode] { return loadOverview(api, category); },
        [this](const TrainingOverview& overview, const Loader::Reload&) { return page(overview); }));
}

QWidget* DomeniiScreen::page(const TrainingOverview& overview) {
    auto* content = new ContentPage(nullptr, 900, {16, 16, 16, 16}, true);
    content->setObjectName(QStringLiteral("domeniiContent"));
    content->addWidget(new AntetPagina(
        QStringLiteral("Testare pe domenii"),
        Icon::icon(QStringLiteral("grid_view"), Qt::black, 32, devicePixelRatioF()),
        QStringLiteral("Treapta 1. Alege un domeniu: întrebările vin una după alta, fără grilă."),
        QColor::fromRgba(ButonMare::kBrandBlue), nullptr, content));
    content->addWidget(new ListaDomenii(
        overview, [this](const TrainingDomain& domain) { openTraining(this, domain.id(), domain.name()); },
        content));
    auto* note = new PlainLabel(
        QStringLiteral("De la a %1-a întrebare vezi câte ai știut din câte și procentul; după %2, "
                       "procentul e pe ultimele %3. Bulina: verde de la 90%, galbenă "
                       "de la 50%, roșie sub 50%.")
            .arg(QString::number(overview.minAnswers()),
                 nr(overview.window(), QStringLiteral("întrebare"), QStringLiteral("întrebări")),
                 QString::number(overview.window())),
        content);
    note->setObjectName(QStringLiteral("domainsNote"));
    note->setProperty("muted", true);
    note->setWordWrap(true);
    content->addWidget(note);
    return content;
}
