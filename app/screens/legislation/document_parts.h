#pragma once

#include "api/legal_document.h"

class ContentPage;
class QLabel;

// The pieces a law chapter and a thematic page share.
namespace DocumentParts {

// The large extra-bold headline.
QLabel* headline(const QString& text);
// A wrapped line in the muted text colour.
QLabel* mutedLine(const QString& text);
// The question-set panel followed by gapAfterSets when there are sets, then one Bloc per block.
void addBody(ContentPage* content, const LegalDocument& document, int gapAfterSets);

} // namespace DocumentParts
