#include "screens/legislation/lege_screen.h"

#include "api/api.h"
#include "api/json_readers.h"
#include "api/legal_document.h"
#include "api/legislation_requests.h"
#include "api/malformed_answer.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/legislation/index_card.h"
#include "screens/legislation/lege_capitol_screen.h"
#include "screens/legislation/legislation_texts.h"
#include "screens/legislation/pagina_lege_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QVBoxLayout>

namespace {

QJsonArray requireArray(const QJsonValue& answer) {
    if (!answer.isArray())
        throw MalformedAnswer(QString());
    return answer.toArray();
}

QCoro::Task<LegeScreen::Index> loadIndex(Api& api) {
    // Both requests travel at the same time; either failing fails the load.
    QCoro::Task<QJsonValue> laws = api.get(LegislationRequests::kLaws);
    QCoro::Task<QJsonValue> pages = api.get(LegislationRequests::kPages);
    const QJsonValue lawsAnswer = co_await std::move(laws);
    const QJsonValue pagesAnswer = co_await std::move(pages);
    co_return LegeScreen::Index{requireArray(lawsAnswer), requireArray(pagesAnswer)};
}

} // namespace

LegeScreen::LegeScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("legeScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Legislație"));
    Api& api = AppScope::read(this).api();
    layout->addWidget(Loader::create<Index>(
                          this, [&api]() { return loadIndex(api); },
                          [this](const Index& index, const Loader::Reload&) { return page(index); }),
                      1);
}

QWidget* LegeScreen::page(const Index& index) {
    auto* content = new ContentPage(nullptr, 900, QMargins(16, 16, 16, 16), true);
    content->addWidget(new AntetPagina(
        QStringLiteral("Legislație"), Icon::icon(QStringLiteral("gavel"), Qt::white, 30, devicePixelRatioF()),
        QStringLiteral("Textul oficial, pe capitole și pe teme. Unde se dau întrebări la examen găsești și "
                       "grilele lor, cu explicații și video."),
        QColor::fromRgb(0xFF0A56A3)));
    content->addWidget(new SectionTitle(QStringLiteral("Pe teme")));
    for (const QJsonObject& entry : readList(index.pages)) {
        const bool withQuestions = readFlag(entry.value(QLatin1String("cuGrile")));
        auto* card = new IndexCard(
            LegalDocument::text(entry, QStringLiteral("titlu")),
            withQuestions ? LegislationTexts::questionsMark(readFlag(entry.value(QLatin1String("cuVideo"))))
                          : LegalDocument::text(entry, QStringLiteral("descriere")));
        const QString code = LegalDocument::text(entry, QStringLiteral("cod"));
        connect(card, &IndexCard::clicked, this,
                [this, code] { open(new PaginaLegeScreen(code, Navigator::of(this))); });
        content->addWidget(card);
    }
    for (const QJsonObject& law : readList(index.laws)) {
        content->addWidget(new SectionTitle(LegalDocument::text(law, QStringLiteral("nume"))));
        auto* line = new PlainLabel(LegalDocument::text(law, QStringLiteral("titlu")) +
                                    QStringLiteral(" · forma consolidată din ") +
                                    LegalDocument::text(law, QStringLiteral("consolidare")));
        line->setObjectName(QStringLiteral("lawLine"));
        line->setWordWrap(true);
        line->setProperty("muted", true);
        line->setStyleSheet(QStringLiteral("font-size: 13px;"));
        content->addWidget(line);
        const QString code = LegalDocument::text(law, QStringLiteral("cod"));
        for (const QJsonObject& chapter : readList(law.value(QLatin1String("capitole")))) {
            auto* card = new IndexCard(
                LegislationTexts::chapterHeading(LegalDocument::text(chapter, QStringLiteral("eticheta")),
                                                 LegalDocument::text(chapter, QStringLiteral("titlu"))),
                LegislationTexts::chapterSubtitle(LegalDocument::text(chapter, QStringLiteral("articole")),
                                                  readFlag(chapter.value(QLatin1String("cuGrile"))),
                                                  readFlag(chapter.value(QLatin1String("cuVideo")))));
            const QString slug = LegalDocument::text(chapter, QStringLiteral("slug"));
            connect(card, &IndexCard::clicked, this,
                    [this, code, slug] { open(new LegeCapitolScreen(code, slug, Navigator::of(this))); });
            content->addWidget(card);
        }
    }
    content->column()->addStretch();
    return content;
}

QCoro::Task<> LegeScreen::open(QWidget* page) {
    co_await Navigator::of(this)->push(page);
}
