#include "screens/chapters/capitole_screen.h"

#include "api/json_readers.h"
#include "api/progress_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/buton_mare.h"
#include "components/design/icon.h"
#include "components/procente/buton_explicatie.h"
#include "components/procente/marime.h"
#include "screens/chapters/chapter_rows.h"
#include "screens/chapters/rand_capitol.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CapitoleScreen::CapitoleScreen(bool progressMode, QWidget* parent)
    : QWidget(parent)
    , progressMode_(progressMode) {
    setObjectName(QStringLiteral("capitoleScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Loader::create<Figures>(
        this, [this] { return load(); },
        [this](const Figures& figures, const Loader::Reload&) { return page(figures); }));
}

QCoro::Task<CapitoleScreen::Figures> CapitoleScreen::load() {
    const AppState& state = AppScope::read(this);
    Api& api = state.api();
    const QString category = state.categoryCode;
    const QJsonValue catalogue = co_await api.get(ProgressRequests::chapters(category));
    const QJsonValue progress = co_await api.get(ProgressRequests::progress(category));
    Figures figures{{}, Progress(progress.toObject())};
    for (const QJsonObject& chapter : readList(catalogue))
        figures.catalogue << Chapter(chapter);
    co_return figures;
}

QWidget* CapitoleScreen::page(const Figures& figures) {
    auto* content = new ContentPage(nullptr, 900, {16, 16, 16, 16}, true);
    content->setObjectName(QStringLiteral("capitoleContent"));
    const QIcon book = Icon::icon(QStringLiteral("book"), Qt::black, 32, devicePixelRatioF());
    content->addWidget(
        progressMode_
            ? new AntetPagina(
                  QStringLiteral("Progres pe capitole"), book,
                  QStringLiteral("Cât ai făcut din fiecare capitol, de la cel mai slab. Începe cu cele "
                                 "de sus."),
                  QColor::fromRgba(ButonMare::kBrandBlue), nullptr, content)
            : new AntetPagina(
                  QStringLiteral("Pe capitole"), book,
                  QStringLiteral("„Învață” ia capitolul pe rând, cu explicații; „Test” îți dă un test "
                                 "din el."),
                  QColor::fromRgba(ButonMare::kBrandBlue), nullptr, content));

    const QList<ChapterProgress> progress = figures.progress.chapters();
    if (!progress.isEmpty()) {
        auto* legend = new QWidget(content);
        legend->setObjectName(QStringLiteral("chapterLegend"));
        auto* row = new QHBoxLayout(legend);
        row->setContentsMargins(0, 12, 0, 4);
        row->setSpacing(4);
        row->addWidget(new PlainLabel(QStringLiteral("La fiecare capitol: "), legend));
        for (Marime marime : {Marime::invatat, Marime::parcurs, Marime::corectitudine}) {
            const QString title = titluMarime(marime);
            auto* name = new PlainLabel(title.left(title.indexOf(QStringLiteral(" ("))), legend);
            name->setStyleSheet(QStringLiteral("font-weight: 600;"));
            row->addWidget(name);
            row->addWidget(new ButonExplicatie(marime, legend));
        }
        row->addStretch();
        content->addWidget(legend);
    }
    for (const ChapterRow& row : chapterRows(figures.catalogue, progress, progressMode_))
        content->addWidget(new RandCapitol(row, content));
    return content;
}
