#include "screens/legislation/pagina_lege_screen.h"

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
    loader_ = DocumentParts::documentLoader(this, state, LegislationRequests::page(code_),
                                            [this](const LegalDocument& document) { return page(document); });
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
