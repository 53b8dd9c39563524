#pragma once

#include "api/legal_document.h"

#include <functional>

class AppState;
class ContentPage;
class Loader;
class QLabel;
class QWidget;

// The pieces a law chapter and a thematic page share.
namespace DocumentParts {

// The large extra-bold headline.
QLabel* headline(const QString& text);
// A wrapped line in the muted text colour.
QLabel* mutedLine(const QString& text);
// The question-set panel followed by gapAfterSets when there are sets, then the blocks: runs of text
// blocks as one TextRun each, a Bloc for each table or sign grid.
void addBody(ContentPage* content, const LegalDocument& document, int gapAfterSets);
// A loader of the document at path with the question sets of the current category, shown by page.
Loader* documentLoader(QWidget* parent, AppState& state, const QString& path,
                       std::function<QWidget*(const LegalDocument&)> page);

} // namespace DocumentParts
