#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class ContentPage;
class QKeyEvent;
class QWindow;

// The keyboard scroll kinds, keyed by arrow down/up, Page Down/Up, Home and End.
enum class TipDerulare { pas, pasSus, pagina, paginaSus, inceput, sfarsit };

// Scrolls the visible content page with the keyboard, for the whole process.
class DerulareTastatura : public QObject {
    Q_OBJECT

public:
    static constexpr int kStepPx = 80;
    static constexpr double kPageShare = 0.85;
    static constexpr int kAnimationMs = 150;

    // Installs the process-wide key handler (once); it stays installed.
    static void actiuni();

    // The scroll kind of a key, if it is one of the six scrolling keys.
    static std::optional<TipDerulare> kindForKey(int key);
    // Whether the focus is in a field the user types into (a read-only one does not count).
    static bool editsText(const QObject* focus);
    // Whether a key goes on to scrolling while an editable text field has the focus.
    static bool scrollsFromTextField(int key, bool multiLine);
    // The clamped offset a scroll of this kind aims at.
    static int scrollTarget(TipDerulare kind, int start, int minimum, int maximum, int visibleHeight);

    // What the page choice needs to know about one registered page.
    struct Candidate {
        bool shownInKeyWindow = false;
        bool insideStackPage = false;
        bool onTopPage = false;
    };
    // Index of the page to scroll among the registered pages (oldest first), or -1.
    static int pickPage(const QList<Candidate>& pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ContentPage;

    using QObject::QObject;
    static DerulareTastatura& instance();
    static void registerPage(ContentPage* page);
    static void unregisterPage(ContentPage* page);

    bool handleKey(QWindow* window, QKeyEvent* event);
    ContentPage* visiblePage(QWindow* window) const;
    bool scroll(QWindow* window, TipDerulare kind);

    QList<QPointer<ContentPage>> pages_;
    bool installed_ = false;
};
