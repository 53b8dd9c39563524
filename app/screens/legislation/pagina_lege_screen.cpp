#include "screens/legislation/pagina_lege_screen.h"

#include "api/api.h"
#include "api/json_readers.h"
#include "api/legislation_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/top_actions/page_top_bar.h"
#include "components/top_actions/top_bar.h"
#include "screens/legislation/document_parts.h"
#include "state/app_scope.h"

#include <QLabel>
#include <QVBoxLayout>

PaginaLegeScreen::PaginaLegeScreen(QString code, QWidget* parent)
    : QWidget(parent)
    , code_(std::move(code)) {
    setObjectName(QStringLiteral("paginaLegeScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QString());
    bar_ = findChild<TopBar*>();
    AppState& state = AppScope::of(this, &PaginaLegeScreen::refresh);
    category_ = state.categoryCode;
    const QString path = LegislationRequests::page(code_);
    loader_ = Loader::create<QJsonObject>(
        this,
        [&state, path]() -> QCoro::Task<QJsonObject> {
            Api::Query query;
            query.insert(QStringLiteral("category"), state.categoryCode);
            const QJsonValue answer = co_await state.api().get(path, query);
            co_return requireObject(answer);
        },
        [this](const QJsonObject& answer, const Loader::Reload&) { return page(LegalDocument(answer)); });
    layout->addWidget(loader_, 1);
}

void PaginaLegeScreen::refresh() {
    const QString category = AppScope::read(this).categoryCode;
    if (category == category_)
        return;
    category_ = category;
    loader_->reload();
}

QWidget* PaginaLegeScreen::page(const LegalDocument& document) {
    bar_->setTitle(document.title());
    auto* content = new ContentPage(nullptr, 900, QMargins(16, 16, 16, 16), true);
    content->addWidget(DocumentParts::headline(document.title()));
    if (!document.intro().isEmpty()) {
        content->addSpacing(4);
        content->addWidget(DocumentParts::mutedLine(document.intro()));
    }
    content->addSpacing(12);
    DocumentParts::addBody(content, document, 8);
    content->addSpacing(18);
    content->column()->addStretch();
    return content;
}
