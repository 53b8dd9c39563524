#include "screens/legislation/document_parts.h"

#include "api/api.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "screens/legislation/bloc.h"
#include "screens/legislation/grile_capitol.h"
#include "screens/legislation/text_run.h"
#include "state/app_state.h"
#include "ui/plain_label.h"

#include <QLabel>

namespace DocumentParts {

QLabel* headline(const QString& text) {
    auto* label = new PlainLabel(text);
    label->setObjectName(QStringLiteral("headline"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: 800;"));
    return label;
}

QLabel* mutedLine(const QString& text) {
    auto* label = new PlainLabel(text);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

void addBody(ContentPage* content, const LegalDocument& document, int gapAfterSets) {
    const QList<QJsonObject> sets = document.questionSets();
    if (!sets.isEmpty()) {
        content->addWidget(new GrileCapitol(sets));
        content->addSpacing(gapAfterSets);
    }
    // Consecutive text blocks share one document; tables and sign grids stand between the runs.
    QList<LegalBlock> run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            content->addWidget(new TextRun(run));
        run.clear();
    };
    for (const LegalBlock& block : document.blocks()) {
        if (TextRun::isText(block)) {
            run.append(block);
            continue;
        }
        endRun();
        content->addWidget(new Bloc(block));
    }
    endRun();
}

Loader* documentLoader(QWidget* parent, AppState& state, const QString& path,
                       std::function<QWidget*(const LegalDocument&)> page) {
    return Loader::create<QJsonObject>(
        parent,
        [&state, path]() -> QCoro::Task<QJsonObject> {
            Api::Query query;
            query.insert(QStringLiteral("category"), state.categoryCode);
            const QJsonValue answer = co_await state.api().get(path, query);
            co_return requireObject(answer);
        },
        [page = std::move(page)](const QJsonObject& answer, const Loader::Reload&) {
            return page(LegalDocument(answer));
        });
}

} // namespace DocumentParts
