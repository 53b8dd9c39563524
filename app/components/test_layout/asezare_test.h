#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class AntetTest;
class BaraInainteInapoi;
class ContentPage;
class GrilaNumere;
class PotrivireGrila;
class PozaMarita;
class QPushButton;
class TablouTest;

// The arrangement of every question page: header, score board, question card, answer panel and
// navigation, wide (two columns fitted to the window) or narrow (one column and a bottom bar).
// The page hands its state over with setInputs() after each change; the layout only reports which
// question to go to. It places the widgets it is given in its slots and puts aside, hidden, those
// it no longer shows; it never deletes one: the page that made them decides when they go.
// While it is on screen the keyboard answers too: A to D tick the card's variants, Enter presses
// the page's primary button, Left/Right and Page Up/Down move like the navigation bar; none of
// them while a text field has the focus. "Taste" lists them.
class AsezareTest : public QWidget {
    Q_OBJECT

public:
    static constexpr bool kImageFirst = true; // the image-first arrangement
    static constexpr int kNarrowWidth = 980;
    static constexpr int kColumnWidth = 400;

    struct Inputs {
        AntetTest* header = nullptr;
        TablouTest* board = nullptr; // none on review pages
        QWidget* card = nullptr;     // the question card
        bool cardHasPicture = false; // the card's question has a picture
        QWidget* panel = nullptr;    // the answer panel
        int count = 0;
        int index = 0;
        std::function<void(int)> goTo;
        std::function<StareIntrebare(int)> stateOf;
        std::function<void()> afterLast; // empty: "Înainte" is disabled on the last question
        int key = 0;                     // a new key starts the page at its top
        // The card's main button ("Verifică", "Trimite răspunsul", "Următoarea întrebare"), run by Enter.
        QPointer<QAbstractButton> primary;
    };

    explicit AsezareTest(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);

    bool narrow() const { return shape_.narrow; }
    ContentPage* page() const { return p_.page; }

    static bool isNarrow(int width) { return width < kNarrowWidth; }
    // Wide: the height left to the card and the right column, and whether it is enough.
    static qreal wideAvailable(qreal offeredHeight, bool withPicture);
    static bool wideFits(qreal availableHeight) { return availableHeight >= 420; }
    // Narrow: the height the card column is fitted to.
    static qreal narrowAvailable(qreal offeredHeight, qreal bottomInset = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shape {
        bool narrow = false;
        bool withPicture = false;
        bool board = false;
        bool operator==(const Shape&) const = default;
    };

    Shape wantedShape() const;
    void build();
    void buildWide();
    void buildNarrow();
    QWidget* wideNavigation();
    void fillSlots();
    void fitHeight();
    void updateNavigation();
    QCoro::Task<> showQuestions();
    QCoro::Task<> showKeys();
    QPushButton* keysButton();
    // Whether the key press reaching `window` is this layout's to answer: it is shown there, on
    // the top page, and no text field has the focus.
    bool takesKeysOf(const QObject* window) const;
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    // The widgets of one arrangement that are refilled on every setInputs() (owned by its root).
    struct Parts {
        QWidget* root = nullptr;
        ContentPage* page = nullptr;
        PotrivireGrila* cardFit = nullptr;
        QWidget* rightColumn = nullptr;
        QWidget* headerSlot = nullptr;
        QWidget* boardSlot = nullptr;
        QWidget* cardSlot = nullptr;
        QWidget* panelSlot = nullptr;
        QWidget* panelZone = nullptr;
        BaraInainteInapoi* bar = nullptr;
        GrilaNumere* grid = nullptr;
        QWidget* gridScroll = nullptr;
        QPushButton* middle = nullptr;
    };

    static int arrangementIndex(Shape shape) {
        return shape.narrow * 4 + shape.withPicture * 2 + shape.board;
    }
    // Empties the slots of an arrangement that is left.
    void release(const Parts& parts);
    // Keeps a widget that is not shown, hidden, until its page shows it again or deletes it.
    void putAside(QWidget* widget);
    void putIn(QWidget* holder, QWidget* widget);

    Inputs inputs_;
    Shape shape_;
    bool built_ = false;
    int key_ = 0;
    PozaMarita* pozaMarita_;
    // Each arrangement is built once and kept: questions with and without a picture alternate.
    std::array<Parts, 8> arrangements_;
    Parts p_; // the one shown
};
