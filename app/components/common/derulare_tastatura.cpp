#include "components/common/derulare_tastatura.h"

#include "components/common/content_page.h"
#include "ui/navigator.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWindow>

namespace {

enum class TextField { None, SingleLine, MultiLine };

TextField editableField(const QObject* focus) {
    if (const auto* line = qobject_cast<const QLineEdit*>(focus))
        return line->isReadOnly() ? TextField::None : TextField::SingleLine;
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return spin->isReadOnly() ? TextField::None : TextField::SingleLine;
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable() ? TextField::SingleLine : TextField::None;
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return text->isReadOnly() ? TextField::None : TextField::MultiLine;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return plain->isReadOnly() ? TextField::None : TextField::MultiLine;
    return TextField::None;
}

DerulareTastatura::Candidate describe(const ContentPage* page, const QWindow* keyWindow) {
    DerulareTastatura::Candidate c;
    c.shownInKeyWindow = page->isVisible() && page->window()->windowHandle() == keyWindow;
    // The nearest page stack above the content page decides whether its page is on top.
    for (const QWidget* w = page; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* nav = qobject_cast<const Navigator*>(w->parentWidget())) {
            c.insideStackPage = true;
            c.onTopPage = nav->currentWidget() == w;
            break;
        }
    }
    return c;
}

} // namespace

bool DerulareTastatura::editsText(const QObject* focus) {
    return editableField(focus) != TextField::None;
}

void DerulareTastatura::actiuni() {
    DerulareTastatura& self = instance();
    if (self.installed_)
        return;
    self.installed_ = true;
    qApp->installEventFilter(&self);
}

DerulareTastatura& DerulareTastatura::instance() {
    static auto* self = new DerulareTastatura(qApp);
    return *self;
}

void DerulareTastatura::registerPage(ContentPage* page) {
    DerulareTastatura& self = instance();
    self.pages_.removeAll(page);
    self.pages_.append(page);
    actiuni();
}

void DerulareTastatura::unregisterPage(ContentPage* page) {
    instance().pages_.removeAll(page);
}

std::optional<TipDerulare> DerulareTastatura::kindForKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        return TipDerulare::pas;
    case Qt::Key_Up:
        return TipDerulare::pasSus;
    case Qt::Key_PageDown:
        return TipDerulare::pagina;
    case Qt::Key_PageUp:
        return TipDerulare::paginaSus;
    case Qt::Key_Home:
        return TipDerulare::inceput;
    case Qt::Key_End:
        return TipDerulare::sfarsit;
    default:
        return std::nullopt;
    }
}

bool DerulareTastatura::scrollsFromTextField(int key, bool multiLine) {
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp)
        return true;
    if (key == Qt::Key_Down || key == Qt::Key_Up)
        return !multiLine;
    return false;
}

int DerulareTastatura::scrollTarget(TipDerulare kind, int start, int minimum, int maximum,
                                    int visibleHeight) {
    const int page = qRound(visibleHeight * kPageShare);
    int target = start;
    switch (kind) {
    case TipDerulare::pas:
        target = start + kStepPx;
        break;
    case TipDerulare::pasSus:
        target = start - kStepPx;
        break;
    case TipDerulare::pagina:
        target = start + page;
        break;
    case TipDerulare::paginaSus:
        target = start - page;
        break;
    case TipDerulare::inceput:
        target = minimum;
        break;
    case TipDerulare::sfarsit:
        target = maximum;
        break;
    }
    return std::clamp(target, minimum, maximum);
}

int DerulareTastatura::pickPage(const QList<Candidate>& pages) {
    for (qsizetype i = pages.size() - 1; i >= 0; --i) {
        const Candidate& c = pages[i];
        if (c.shownInKeyWindow && (!c.insideStackPage || c.onTopPage))
            return int(i);
    }
    return -1;
}

bool DerulareTastatura::eventFilter(QObject* watched, QEvent* event) {
    // Every hardware key reaches its window first; handling it there sees each key once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        return handleKey(static_cast<QWindow*>(watched), static_cast<QKeyEvent*>(event));
    return false;
}

bool DerulareTastatura::handleKey(QWindow* window, QKeyEvent* event) {
    if (QApplication::activePopupWidget())
        return false;
    const int key = event->key();
    const TextField field = editableField(window->focusObject());
    if (field != TextField::None && !scrollsFromTextField(key, field == TextField::MultiLine))
        return false;
    const std::optional<TipDerulare> kind = kindForKey(key);
    return kind && scroll(window, *kind);
}

ContentPage* DerulareTastatura::visiblePage(QWindow* window) const {
    QList<Candidate> candidates;
    QList<ContentPage*> live;
    for (const QPointer<ContentPage>& page : pages_) {
        if (page) {
            live.append(page);
            candidates.append(describe(page, window));
        }
    }
    const int index = pickPage(candidates);
    return index < 0 ? nullptr : live[index];
}

bool DerulareTastatura::scroll(QWindow* window, TipDerulare kind) {
    ContentPage* page = visiblePage(window);
    if (!page)
        return false;
    const QScrollBar* bar = page->verticalScrollBar();
    const int start = page->isScrollAnimating() ? page->lastTarget() : bar->value();
    page->animateTo(scrollTarget(kind, start, bar->minimum(), bar->maximum(), page->viewport()->height()));
    return true;
}
