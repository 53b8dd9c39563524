#include "screens/legislation/lege_capitol_screen.h"

#include "api/legislation_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/icon.h"
#include "components/design/wrap_row.h"
#include "components/top_actions/page_top_bar.h"
#include "components/top_actions/top_bar.h"
#include "screens/legislation/document_parts.h"
#include "screens/legislation/legislation_texts.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LegeCapitolScreen::LegeCapitolScreen(QString law, QString slug, QWidget* parent)
    : QWidget(parent)
    , law_(std::move(law))
    , slug_(std::move(slug)) {
    setObjectName(QStringLiteral("legeCapitolScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QString());
    bar_ = findChild<TopBar*>();
    AppState& state = AppScope::of(this, &LegeCapitolScreen::refresh);
    category_ = state.categoryCode;
    loader_ = DocumentParts::documentLoader(this, state, LegislationRequests::chapter(law_, slug_),
                                            [this](const LegalDocument& document) { return page(document); });
    layout->addWidget(loader_, 1);
}

void LegeCapitolScreen::refresh() {
    // Only a new category changes the chapter's question sets.
    const QString category = AppScope::read(this).categoryCode;
    if (category == category_)
        return;
    category_ = category;
    loader_->reload();
}

QWidget* LegeCapitolScreen::page(const LegalDocument& chapter) {
    bar_->setTitle(chapter.lawName() + QStringLiteral(" · ") + chapter.label());
    auto* content = new ContentPage(nullptr, 900, QMargins(16, 16, 16, 16), true);
    content->addWidget(
        DocumentParts::headline(LegislationTexts::chapterHeading(chapter.label(), chapter.title())));
    if (!chapter.articles().isEmpty())
        content->addWidget(DocumentParts::mutedLine(QStringLiteral("Articolele ") + chapter.articles()));
    content->addSpacing(12);
    DocumentParts::addBody(content, chapter, 16);
    content->addSpacing(18);
    content->addWidget(neighbourBar(chapter));
    content->addSpacing(12);
    QLabel* source = DocumentParts::mutedLine(LegislationTexts::sourceNote(chapter.consolidated()));
    source->setObjectName(QStringLiteral("sourceNote"));
    source->setStyleSheet(QStringLiteral("font-size: 12.5px;"));
    content->addWidget(source);
    content->column()->addStretch();
    return content;
}

QWidget* LegeCapitolScreen::neighbourBar(const LegalDocument& chapter) {
    // At the two ends of one line, one under the other when the line is too narrow; a lone
    // button stands at the start.
    auto* bar = new WrapRow;
    bar->setObjectName(QStringLiteral("neighbours"));
    bar->setSpread(true);
    const auto button = [this, bar](const QJsonObject& link, const QString& name, const QString& icon) {
        auto* b = new QPushButton(LegalDocument::text(link, QStringLiteral("eticheta")), bar);
        b->setObjectName(name);
        b->setProperty("variant", QStringLiteral("outlined"));
        b->setCursor(Qt::PointingHandCursor);
        Icon::apply(b, icon, QPalette::Highlight, 20);
        const QString slug = LegalDocument::text(link, QStringLiteral("slug"));
        connect(b, &QPushButton::clicked, this, [this, slug] { openNeighbour(slug); });
        return b;
    };
    if (const auto previous = chapter.previous())
        bar->addWidget(button(*previous, QStringLiteral("previousChapter"), QStringLiteral("arrow_back")));
    if (const auto next = chapter.next()) {
        QPushButton* forward = button(*next, QStringLiteral("nextChapter"), QStringLiteral("arrow_forward"));
        forward->setLayoutDirection(Qt::RightToLeft);
        bar->addWidget(forward);
    }
    return bar;
}

void LegeCapitolScreen::openNeighbour(const QString& slug) {
    Navigator* navigator = Navigator::of(this);
    navigator->replace(new LegeCapitolScreen(law_, slug, navigator));
}
