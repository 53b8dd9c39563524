#include "components/common/content_page.h"
#include "components/common/derulare_tastatura.h"
#include "ui/navigator.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using Candidate = DerulareTastatura::Candidate;
Q_DECLARE_METATYPE(TipDerulare)
Q_DECLARE_METATYPE(std::optional<TipDerulare>)
Q_DECLARE_METATYPE(QList<Candidate>)

namespace {

constexpr int kTall = 3000;

// A content page with one tall block and the given widget at its top.
ContentPage* tallPage(QWidget* top = nullptr) {
    auto* page = new ContentPage(nullptr, 1000, {});
    if (top)
        page->addWidget(top);
    auto* block = new QWidget;
    block->setFixedHeight(kTall);
    page->addWidget(block);
    return page;
}

int offset(const ContentPage* page) {
    return page->verticalScrollBar()->value();
}

} // namespace

class TestDerulareTastatura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysMapToKinds();
    void textFieldsKeepTheirKeys_data();
    void textFieldsKeepTheirKeys();
    void targets_data();
    void targets();
    void pageChoice_data();
    void pageChoice();

    void repeatedPageDownAddsUpAndClampsAtTheEnd();
    void focusedFieldRules_data();
    void focusedFieldRules();
    void onlyTheTopPageOfTheStackScrolls();
    void aDialogAboveThePageBlocksIt();

private:
    // A shown, active window holding a navigator over the given root page.
    struct Window {
        QWidget widget;
        Navigator* navigator = nullptr;
    };
    static void open(Window& window, QWidget* root);
};

void TestDerulareTastatura::keysMapToKinds() {
    const QList<std::pair<int, TipDerulare>> table = {
        {Qt::Key_Down, TipDerulare::pas},        {Qt::Key_Up, TipDerulare::pasSus},
        {Qt::Key_PageDown, TipDerulare::pagina}, {Qt::Key_PageUp, TipDerulare::paginaSus},
        {Qt::Key_Home, TipDerulare::inceput},    {Qt::Key_End, TipDerulare::sfarsit},
    };
    for (const auto& [key, kind] : table)
        QCOMPARE(DerulareTastatura::kindForKey(key), std::optional(kind));
    for (int key : {Qt::Key_Left, Qt::Key_Space, Qt::Key_A, Qt::Key_Return})
        QVERIFY(!DerulareTastatura::kindForKey(key));
}

void TestDerulareTastatura::textFieldsKeepTheirKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("singleLine");
    QTest::addColumn<bool>("multiLine");
    QTest::newRow("page down") << int(Qt::Key_PageDown) << true << true;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << true << true;
    QTest::newRow("arrow down") << int(Qt::Key_Down) << true << false;
    QTest::newRow("arrow up") << int(Qt::Key_Up) << true << false;
    QTest::newRow("home") << int(Qt::Key_Home) << false << false;
    QTest::newRow("end") << int(Qt::Key_End) << false << false;
}

void TestDerulareTastatura::textFieldsKeepTheirKeys() {
    QFETCH(int, key);
    QFETCH(bool, singleLine);
    QFETCH(bool, multiLine);
    QCOMPARE(DerulareTastatura::scrollsFromTextField(key, false), singleLine);
    QCOMPARE(DerulareTastatura::scrollsFromTextField(key, true), multiLine);
}

void TestDerulareTastatura::targets_data() {
    QTest::addColumn<TipDerulare>("kind");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    // Range 0..1000, visible height 400: a page is 340.
    QTest::newRow("step down") << TipDerulare::pas << 100 << 180;
    QTest::newRow("step up") << TipDerulare::pasSus << 100 << 20;
    QTest::newRow("step up clamps at the top") << TipDerulare::pasSus << 50 << 0;
    QTest::newRow("page down") << TipDerulare::pagina << 100 << 440;
    QTest::newRow("page down clamps at the end") << TipDerulare::pagina << 900 << 1000;
    QTest::newRow("page up") << TipDerulare::paginaSus << 500 << 160;
    QTest::newRow("beginning") << TipDerulare::inceput << 700 << 0;
    QTest::newRow("end") << TipDerulare::sfarsit << 10 << 1000;
}

void TestDerulareTastatura::targets() {
    QFETCH(TipDerulare, kind);
    QFETCH(int, start);
    QFETCH(int, expected);
    QCOMPARE(DerulareTastatura::scrollTarget(kind, start, 0, 1000, 400), expected);
}

void TestDerulareTastatura::pageChoice_data() {
    QTest::addColumn<QList<Candidate>>("pages");
    QTest::addColumn<int>("expected");
    const Candidate free{true, false, false};
    const Candidate top{true, true, true};
    const Candidate below{true, true, false};
    const Candidate hidden{false, false, false};
    QTest::newRow("none registered") << QList<Candidate>{} << -1;
    QTest::newRow("most recent wins") << QList<Candidate>{free, free} << 1;
    QTest::newRow("hidden newest is skipped") << QList<Candidate>{free, hidden} << 0;
    QTest::newRow("page below the top is skipped") << QList<Candidate>{top, below} << 0;
    QTest::newRow("only pages below the top") << QList<Candidate>{below, below} << -1;
    QTest::newRow("outside any stack counts") << QList<Candidate>{top, free} << 1;
}

void TestDerulareTastatura::pageChoice() {
    QFETCH(QList<Candidate>, pages);
    QFETCH(int, expected);
    QCOMPARE(DerulareTastatura::pickPage(pages), expected);
}

void TestDerulareTastatura::open(Window& window, QWidget* root) {
    auto* layout = new QVBoxLayout(&window.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    window.navigator = new Navigator(root, &window.widget);
    layout->addWidget(window.navigator);
    window.widget.resize(400, 500);
    window.widget.show();
    window.widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
}

void TestDerulareTastatura::repeatedPageDownAddsUpAndClampsAtTheEnd() {
    Window window;
    ContentPage* page = tallPage();
    open(window, page);
    QWindow* keys = window.widget.windowHandle();
    const int pageStep = qRound(page->viewport()->height() * DerulareTastatura::kPageShare);
    const int maximum = page->verticalScrollBar()->maximum();

    QTest::keyClick(keys, Qt::Key_PageDown);
    QVERIFY(page->isScrollAnimating());
    // The second press starts from the first target, not from where the animation is.
    QTest::keyClick(keys, Qt::Key_PageDown);
    QCOMPARE(page->lastTarget(), 2 * pageStep);
    QVERIFY(offset(page) < 2 * pageStep);
    QTRY_COMPARE(offset(page), 2 * pageStep);
    QVERIFY(!page->isScrollAnimating());

    QTest::keyClick(keys, Qt::Key_End);
    QTRY_COMPARE(offset(page), maximum);
    QTest::keyClick(keys, Qt::Key_PageDown);
    QCOMPARE(page->lastTarget(), maximum);
    QTest::keyClick(keys, Qt::Key_Up);
    QTRY_COMPARE(offset(page), maximum - DerulareTastatura::kStepPx);
    QTest::keyClick(keys, Qt::Key_Home);
    QTRY_COMPARE(offset(page), 0);
}

void TestDerulareTastatura::focusedFieldRules_data() {
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<int>("key");
    QTest::addColumn<std::optional<TipDerulare>>("scroll");
    QTest::addColumn<bool>("caretMoves");
    const std::optional<TipDerulare> none;
    QTest::newRow("single-line: arrow down scrolls")
        << false << int(Qt::Key_Down) << std::optional(TipDerulare::pas) << false;
    QTest::newRow("single-line: page down scrolls")
        << false << int(Qt::Key_PageDown) << std::optional(TipDerulare::pagina) << false;
    QTest::newRow("single-line: home moves the caret") << false << int(Qt::Key_Home) << none << true;
    QTest::newRow("multi-line: arrow up moves the caret") << true << int(Qt::Key_Up) << none << true;
    QTest::newRow("multi-line: page up scrolls")
        << true << int(Qt::Key_PageUp) << std::optional(TipDerulare::paginaSus) << false;
    QTest::newRow("multi-line: end moves the caret") << true << int(Qt::Key_End) << none << true;
}

void TestDerulareTastatura::focusedFieldRules() {
    QFETCH(bool, multiLine);
    QFETCH(int, key);
    QFETCH(std::optional<TipDerulare>, scroll);
    QFETCH(bool, caretMoves);

    // The field sits low enough that it stays inside the view when the page starts at 200.
    QWidget* field = nullptr;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 300, 0, 0);
    if (multiLine) {
        auto* edit = new QPlainTextEdit(QStringLiteral("unu\ndoi\ntrei"));
        edit->moveCursor(QTextCursor::Start);
        edit->moveCursor(QTextCursor::Down);
        field = edit;
    } else {
        auto* edit = new QLineEdit(QStringLiteral("text"));
        edit->setCursorPosition(2);
        field = edit;
    }
    column->addWidget(field);
    Window window;
    ContentPage* page = tallPage(holder);
    open(window, page);
    page->verticalScrollBar()->setValue(200);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const auto caret = [&] {
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            return edit->textCursor().position();
        return static_cast<QLineEdit*>(field)->cursorPosition();
    };
    const int caretBefore = caret();

    QTest::keyClick(window.widget.windowHandle(), Qt::Key(key));

    const QScrollBar* bar = page->verticalScrollBar();
    const int expected = scroll ? DerulareTastatura::scrollTarget(*scroll, 200, bar->minimum(),
                                                                  bar->maximum(), page->viewport()->height())
                                : 200;
    QCOMPARE(page->isScrollAnimating(), bool(scroll));
    QTRY_COMPARE(offset(page), expected);
    QCOMPARE(caret() != caretBefore, caretMoves);
}

void TestDerulareTastatura::onlyTheTopPageOfTheStackScrolls() {
    Window window;
    ContentPage* root = tallPage();
    open(window, root);
    ContentPage* pushed = tallPage();
    window.navigator->push(pushed);
    // A page made later inside the covered root page is not on top, however recent.
    auto* later = new ContentPage(root);
    later->addWidget(new QWidget);
    QTRY_VERIFY(pushed->isVisible());

    QTest::keyClick(window.widget.windowHandle(), Qt::Key_Down);
    QTRY_COMPARE(offset(pushed), DerulareTastatura::kStepPx);
    QCOMPARE(offset(root), 0);

    window.navigator->pop();
    delete later;
    QTest::keyClick(window.widget.windowHandle(), Qt::Key_Down);
    QTRY_COMPARE(offset(root), DerulareTastatura::kStepPx);
}

void TestDerulareTastatura::aDialogAboveThePageBlocksIt() {
    Window window;
    ContentPage* page = tallPage();
    open(window, page);
    QDialog dialog(&window.widget);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus();

    QTest::keyClick(dialog.windowHandle(), Qt::Key_PageDown);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_End);
    // A handled key starts the animation at once; none may have started.
    QVERIFY(!page->isScrollAnimating());
    QCOMPARE(offset(page), 0);
}

QTEST_MAIN(TestDerulareTastatura)
#include "test_derulare_tastatura.moc"
