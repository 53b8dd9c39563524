#include "screens/admin/lines_editor.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

QPlainTextEdit* linesEditor(const QString& text, int lines, int most, QWidget* parent) {
    auto* edit = new QPlainTextEdit(text, parent);
    // The text wraps, so a horizontal scroll bar would only take a line's room.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style sheet's font, border and padding decide the height, so measure once they apply.
    edit->ensurePolished();
    const int line = edit->fontMetrics().lineSpacing();
    const QMargins chrome = edit->contentsMargins();
    const int frame = chrome.top() + chrome.bottom() + 2 * int(edit->document()->documentMargin());
    const auto fit = [edit, line, frame, lines, most] {
        const int wanted = int(edit->document()->size().height());
        edit->setFixedHeight(std::clamp(wanted, lines, most) * line + frame);
        // Up to its largest height every line is in sight; a scroll handle appears only beyond it.
        edit->setVerticalScrollBarPolicy(wanted > most ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    };
    fit();
    QObject::connect(edit->document(), &QTextDocument::contentsChanged, edit, fit);
    return edit;
}
