#include "api/api.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/asezare_test.h"
#include "components/test_layout/casuta.h"
#include "components/test_layout/clamped_label.h"
#include "components/test_layout/grila_numere.h"
#include "components/test_layout/potrivire_grila.h"
#include "components/test_layout/questions_dialog.h"
#include "components/test_layout/tablou_test.h"
#include "components/test_layout/zona_alba.h"
#include "dark_app_theme.h"
#include "shell/velmora_app.h"
#include "state/app_scope.h"
#include "state/app_state.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using Fit = PotrivireGrila::Fit;
Q_DECLARE_METATYPE(Fit)
Q_DECLARE_METATYPE(StareIntrebare)

namespace {

// A card of a known natural height (its picture left out), growing as far as it is given.
QWidget* card(int natural) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("card"));
    w->setMinimumHeight(natural);
    return w;
}

QWidget* panel() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("panel"));
    w->setMinimumHeight(150);
    return w;
}

struct Recorder {
    QList<int> goTo;
    int afterLast = 0;
};

AsezareTest::Inputs inputs(Recorder* r, int index, int count, bool afterLast, bool picture = false) {
    AsezareTest::Inputs in;
    in.header = new AntetTest(QStringLiteral("Simulare examen"), QStringLiteral("Categoria B"), std::nullopt);
    in.board = new TablouTest({{.label = QStringLiteral("Timp rămas"), .value = QStringLiteral("29:41")},
                               {.label = QStringLiteral("Corecte"),
                                .value = QStringLiteral("3"),
                                .suffix = QStringLiteral("/ 26")}});
    in.card = card(200);
    in.cardHasPicture = picture;
    in.panel = panel();
    in.count = count;
    in.index = index;
    in.goTo = [r](int i) { r->goTo.append(i); };
    in.stateOf = [](int i) { return i % 2 ? StareIntrebare::corecta : StareIntrebare::neraspunsa; };
    if (afterLast)
        in.afterLast = [r] { ++r->afterLast; };
    in.key = index;
    return in;
}

// The shown widget of that name: arrangements left earlier are kept hidden.
template <class T> T* named(QWidget* root, const char* name) {
    for (T* widget : root->findChildren<T*>(QLatin1String(name)))
        if (widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

} // namespace

class TestAsezareTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fitting_data();
    void fitting();
    void wideCardFitsFromA420_data();
    void wideCardFitsFromA420();
    void arrangementFollowsOfferedWidth();
    void alternatingPicturesKeepWhatThePageGave();
    void navigationEnabling_data();
    void navigationEnabling();
    void narrowDialogGoesToPickedQuestion();
    void longGridKeepsOnlyTheRowsInSight();
    void gridCellColours_data();
    void gridCellColours();
    void boardDotWithoutColourIsAnEmptyRing();
    void boardValueScalesDownOnly_data();
    void boardValueScalesDownOnly();
    void descriptionIsCutWithEllipsis();
    void lightZoneOnlyInMixedMode();
};

void TestAsezareTest::fitting_data() {
    QTest::addColumn<int>("natural");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<Fit>("expected");
    QTest::newRow("fits, fill: exactly available") << 300 << 420.0 << true << Fit{true, 420, 420};
    QTest::newRow("exactly natural + 110") << 310 << 420.0 << true << Fit{true, 420, 420};
    QTest::newRow("one pixel too tall") << 311 << 420.0 << true << Fit{false, 0, 421};
    QTest::newRow("wide window too low: available 0") << 200 << 0.0 << true << Fit{false, 0, 310};
    QTest::newRow("narrow, no fill: up to available") << 200 << 600.0 << false << Fit{true, 0, 600};
    QTest::newRow("fractional available") << 200 << 420.7 << true << Fit{true, 420, 420};
}

void TestAsezareTest::fitting() {
    QFETCH(int, natural);
    QFETCH(qreal, available);
    QFETCH(bool, fill);
    QFETCH(Fit, expected);
    const Fit got = PotrivireGrila::fit(natural, available, fill);
    QCOMPARE(got.fits, expected.fits);
    QCOMPARE(got.minimum, expected.minimum);
    QCOMPARE(got.maximum, expected.maximum);
}

void TestAsezareTest::wideCardFitsFromA420_data() {
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("offeredHeight");
    QTest::addColumn<int>("cardHeight");
    QTest::addColumn<bool>("columnStretched");
    // Without a picture A = offered − 46 − 110; with one the header row goes and A grows by 110.
    QTest::newRow("A 420: card fills A") << false << 576 << 420 << true;
    QTest::newRow("A 419: natural + 110") << false << 575 << 310 << false;
    QTest::newRow("picture, A 420") << true << 466 << 420 << true;
    QTest::newRow("picture, A 419") << true << 465 << 310 << false;
    QTest::newRow("tall window") << false << 900 << 744 << true;
}

void TestAsezareTest::wideCardFitsFromA420() {
    QFETCH(bool, picture);
    QFETCH(int, offeredHeight);
    QFETCH(int, cardHeight);
    QFETCH(bool, columnStretched);
    Recorder r;
    AsezareTest layout;
    layout.resize(1280, offeredHeight);
    AsezareTest::Inputs in = inputs(&r, 0, 26, false, picture);
    QWidget* given = in.card;
    layout.setInputs(in);
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));

    QTRY_COMPARE(given->height(), cardHeight);
    QCOMPARE(named<QWidget>(&layout, "randAntet") == nullptr, picture);
    auto* right = named<QWidget>(&layout, "coloanaDreapta");
    QCOMPARE(right->height() == cardHeight, columnStretched);
    // With a picture the board heads the right column.
    QCOMPARE(right->isAncestorOf(named<TablouTest>(&layout, "tablouTest")), picture);
}

void TestAsezareTest::arrangementFollowsOfferedWidth() {
    Recorder r;
    AsezareTest layout;
    layout.resize(980, 800);
    AsezareTest::Inputs in = inputs(&r, 2, 10, false);
    QPointer<QWidget> given = in.card;
    layout.setInputs(in);
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    QVERIFY(!layout.narrow());
    QVERIFY(named<GrilaNumere>(&layout, "grilaNumere"));
    QVERIFY(!named<QPushButton>(&layout, "intrebarile"));

    layout.resize(979, 800);
    QTRY_VERIFY(layout.narrow());
    // The same card moves into the narrow arrangement.
    QVERIFY(given && given->isVisible());
    QTRY_VERIFY(!named<GrilaNumere>(&layout, "grilaNumere"));
    QCOMPARE(named<QPushButton>(&layout, "intrebarile")->text(), QStringLiteral("3 / 10"));
    QVERIFY(named<AntetTest>(&layout, "antetTest")->narrow());
    QVERIFY(!named<TablouTest>(&layout, "tablouTest")->compact());

    // Narrow with a picture: no header, the board in its one-line form.
    const AsezareTest::Inputs withPicture = inputs(&r, 2, 10, false, true);
    layout.setInputs(withPicture);
    QTRY_VERIFY(!withPicture.header->isVisible());
    QVERIFY(withPicture.board->compact());
    QVERIFY(withPicture.board->isVisible());
}

// Questions with and without a picture use two arrangements; moving between them keeps the header
// and the board, and puts the earlier questions aside without deleting them.
void TestAsezareTest::alternatingPicturesKeepWhatThePageGave() {
    Recorder r;
    AsezareTest layout;
    layout.resize(1280, 800);
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    // The page keeps its header and board, and makes a card and a panel per question.
    AsezareTest::Inputs first = inputs(&r, 0, 10, false);
    QPointer<QWidget> header = first.header;
    QPointer<QWidget> board = first.board;
    delete first.card;
    delete first.panel;
    QList<QPointer<QWidget>> earlier;
    qsizetype widgetsAfterFirstRound = 0;
    for (int move = 0; move < 8; ++move) {
        AsezareTest::Inputs in = inputs(&r, move, 10, false, move % 2 == 1);
        delete in.header;
        delete in.board;
        in.header = static_cast<AntetTest*>(header.data());
        in.board = static_cast<TablouTest*>(board.data());
        const QList<QPointer<QWidget>> given{in.card, in.panel};
        layout.setInputs(in);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(header && board);
        QCOMPARE(header->isVisible(), move % 2 == 0);
        QVERIFY(board->isVisible());
        QVERIFY(given[0]->isVisible() && given[1]->isVisible());
        // The layout puts the earlier question aside; only the page that made it deletes it.
        for (const QPointer<QWidget>& old : earlier) {
            QVERIFY(old);
            QVERIFY(!old->isVisible());
            delete old.data();
        }
        earlier = given;
        if (move == 1)
            widgetsAfterFirstRound = QApplication::allWidgets().size();
    }
    QCOMPARE(QApplication::allWidgets().size(), widgetsAfterFirstRound);
}

void TestAsezareTest::navigationEnabling_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("afterLast");
    QTest::addColumn<QList<bool>>("enabled"); // first, back, forward, last
    QTest::addColumn<int>("forwardGoesTo");   // -1: runs the after-last action
    QTest::newRow("one question") << 0 << 1 << false << QList<bool>{false, false, false, false} << 0;
    QTest::newRow("one question, after-last")
        << 0 << 1 << true << QList<bool>{false, false, true, false} << -1;
    QTest::newRow("first of several") << 0 << 26 << false << QList<bool>{false, false, true, true} << 1;
    QTest::newRow("middle") << 7 << 26 << false << QList<bool>{true, true, true, true} << 8;
    QTest::newRow("last") << 25 << 26 << false << QList<bool>{true, true, false, false} << 0;
    QTest::newRow("last, after-last") << 25 << 26 << true << QList<bool>{true, true, true, false} << -1;
}

void TestAsezareTest::navigationEnabling() {
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(bool, afterLast);
    QFETCH(QList<bool>, enabled);
    QFETCH(int, forwardGoesTo);
    Recorder r;
    AsezareTest layout;
    layout.resize(1280, 800);
    layout.setInputs(inputs(&r, index, count, afterLast));
    layout.show();
    const QList<QPushButton*> buttons{
        named<QPushButton>(&layout, "primaIntrebare"), named<QPushButton>(&layout, "inapoi"),
        named<QPushButton>(&layout, "inainte"), named<QPushButton>(&layout, "ultimaIntrebare")};
    QList<bool> got;
    for (QPushButton* b : buttons)
        got.append(b->isEnabled());
    QCOMPARE(got, enabled);

    for (QPushButton* b : buttons)
        QTest::mouseClick(b, Qt::LeftButton);
    QList<int> expected;
    if (enabled[0])
        expected << 0;
    if (enabled[1])
        expected << index - 1;
    if (enabled[2] && forwardGoesTo >= 0)
        expected << forwardGoesTo;
    if (enabled[3])
        expected << count - 1;
    QCOMPARE(r.goTo, expected);
    QCOMPARE(r.afterLast, forwardGoesTo < 0 ? 1 : 0);

    // A number in the grid always goes to its question.
    r.goTo.clear();
    QTest::mouseClick(named<GrilaNumere>(&layout, "grilaNumere")->cell(count - 1), Qt::LeftButton);
    QCOMPARE(r.goTo, QList<int>{count - 1});
}

void TestAsezareTest::narrowDialogGoesToPickedQuestion() {
    Recorder r;
    AsezareTest layout;
    layout.resize(600, 800);
    layout.setInputs(inputs(&r, 0, 26, false));
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    QTest::mouseClick(named<QPushButton>(&layout, "intrebarile"), Qt::LeftButton);
    QuestionsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = layout.window()->findChild<QuestionsDialog*>()) && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Întrebările"));
    QVERIFY(r.goTo.isEmpty());

    QTest::mouseClick(dialog->grid()->cell(6), Qt::LeftButton);
    QTRY_VERIFY(!layout.window()->findChild<QuestionsDialog*>());
    QCOMPARE(r.goTo, QList<int>{6});

    // "Închide" goes nowhere.
    QTest::mouseClick(named<QPushButton>(&layout, "intrebarile"), Qt::LeftButton);
    QTRY_VERIFY((dialog = layout.window()->findChild<QuestionsDialog*>()) && dialog->isVisible());
    QTest::mouseClick(named<QPushButton>(dialog, "inchide"), Qt::LeftButton);
    QTRY_VERIFY(!layout.window()->findChild<QuestionsDialog*>());
    QCOMPARE(r.goTo, QList<int>{6});
}

// A page of hundreds of steps keeps number widgets only for the grid's rows in sight; scrolled to
// the end, the same widgets show the last numbers, in their states, and go to their questions.
void TestAsezareTest::longGridKeepsOnlyTheRowsInSight() {
    constexpr int kCount = 300;
    Recorder r;
    AsezareTest layout;
    layout.resize(1280, 800);
    layout.setInputs(inputs(&r, kCount - 1, kCount, false));
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    auto* grid = named<GrilaNumere>(&layout, "grilaNumere");
    auto* area = named<QScrollArea>(&layout, "derulareGrila");
    const int columns = GrilaNumere::columnsFor(grid->width());
    // A window of h pixels meets at most h / step + 2 rows.
    const int rowsInSight = area->viewport()->height() / (Casuta::kSize + GrilaNumere::kGap) + 2;
    const auto cellsKept = [&] { return grid->findChildren<Casuta*>().size(); };
    QVERIFY(cellsKept() <= rowsInSight * columns);
    QCOMPARE(grid->cell(0)->text(), QStringLiteral("1"));
    QVERIFY(!grid->cell(kCount - 1));

    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(cellsKept() <= rowsInSight * columns);
    Casuta* last = grid->cell(kCount - 1);
    QVERIFY(last && last->isVisibleTo(&layout));
    QCOMPARE(last->text(), QString::number(kCount));
    QCOMPARE(last->state(), StareIntrebare::corecta);
    QVERIFY(last->current());
    QCOMPARE(grid->cell(kCount - 2)->state(), StareIntrebare::neraspunsa);
    QVERIFY(!grid->cell(0));
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(r.goTo, QList<int>{kCount - 1});
}

void TestAsezareTest::gridCellColours_data() {
    QTest::addColumn<StareIntrebare>("state");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    const QColor amber(0xF7B500);
    // Light card palette.
    QTest::newRow("not answered") << StareIntrebare::neraspunsa << false << QColor(Qt::white)
                                  << QColor(0xDDE2E9);
    QTest::newRow("sent") << StareIntrebare::trimisa << false << QColor(0x0A56A3) << QColor(0x0A56A3);
    QTest::newRow("correct") << StareIntrebare::corecta << false << QColor(0x0A7A3D) << QColor(0x0A7A3D);
    QTest::newRow("wrong") << StareIntrebare::gresita << false << QColor(0xC4141F) << QColor(0xC4141F);
    QTest::newRow("current keeps its fill") << StareIntrebare::gresita << true << QColor(0xC4141F) << amber;
    QTest::newRow("current, not answered")
        << StareIntrebare::neraspunsa << true << QColor(Qt::white) << amber;
}

void TestAsezareTest::gridCellColours() {
    QFETCH(StareIntrebare, state);
    QFETCH(bool, current);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    QList<int> taps;
    GrilaNumere grid(
        3, current ? 1 : 0, [&taps](int i) { taps.append(i); },
        [state](int i) { return i == 1 ? state : StareIntrebare::neraspunsa; });
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xF5F5F5));
    grid.setPalette(light);
    grid.resize(200, grid.heightForWidth(200));
    grid.show();
    Casuta* cell = grid.cell(1);
    const QImage image = cell->grab().toImage();
    QCOMPARE(image.pixelColor(5, 16), fill);
    QCOMPARE(image.pixelColor(0, 16), border);
    // The 3-pixel border reaches further in than the thin one.
    QCOMPARE(image.pixelColor(2, 16) == border, current || state != StareIntrebare::neraspunsa);

    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(taps, QList<int>{1});
}

void TestAsezareTest::boardDotWithoutColourIsAnEmptyRing() {
    TablouTest board({{.label = QStringLiteral("Rezultat"), .value = QStringLiteral("82%"), .dot = true},
                      {.label = QStringLiteral("Scor"),
                       .value = QStringLiteral("90%"),
                       .dot = true,
                       .dotColour = QColor(0x2FB36F)}});
    board.resize(400, board.sizeHint().height());
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QList<QWidget*> cells = board.findChildren<QWidget*>(QStringLiteral("celulaTablou"));
    QCOMPARE(cells.size(), 2);
    const QImage image = board.grab().toImage();
    const auto dotCentre = [&image](QWidget* cell) {
        // The dot is 19 across at the left of the value line, which fills the lower part.
        const QPoint at = cell->geometry().bottomLeft() - QPoint(0, qCeil(27 * 1.1) / 2);
        return std::pair{image.pixelColor(at + QPoint(10, 0)), image.pixelColor(at + QPoint(1, 0))};
    };
    const auto [emptyCentre, emptyEdge] = dotCentre(cells[0]);
    QCOMPARE(emptyCentre, QColor(0x1B2029));
    QVERIFY(emptyEdge.lightness() > 80);
    QCOMPARE(dotCentre(cells[1]).first, QColor(0x2FB36F));
}

void TestAsezareTest::boardValueScalesDownOnly_data() {
    QTest::addColumn<qreal>("natural");
    QTest::addColumn<qreal>("room");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("fits: never scaled up") << 80.0 << 200.0 << 1.0;
    QTest::newRow("exactly") << 120.0 << 120.0 << 1.0;
    QTest::newRow("twice too wide") << 200.0 << 100.0 << 0.5;
    QTest::newRow("no room") << 50.0 << 0.0 << 0.0;
}

void TestAsezareTest::boardValueScalesDownOnly() {
    QFETCH(qreal, natural);
    QFETCH(qreal, room);
    QFETCH(qreal, scale);
    QCOMPARE(TablouTest::scaleToFit(natural, room), scale);
}

void TestAsezareTest::descriptionIsCutWithEllipsis() {
    ClampedLabel label(2, 1.4);
    QFont font;
    font.setPixelSize(15);
    label.setFont(font);
    const QString word = QStringLiteral("întrebare ");
    label.setText(word.repeated(40).trimmed());
    const QStringList lines = label.linesAt(300);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(word));
    QVERIFY(lines[1].endsWith(QStringLiteral("…")));
    QVERIFY(QFontMetrics(font).horizontalAdvance(lines[1]) <= 300);

    label.setText(QStringLiteral("Scurt"));
    QCOMPARE(label.linesAt(300), QStringList{QStringLiteral("Scurt")});
}

void TestAsezareTest::lightZoneOnlyInMixedMode() {
    // As the application runs it: the dark theme everywhere but in the zone.
    const DarkAppTheme dark;
    AppState state(std::make_unique<Api>(QStringLiteral("http://127.0.0.1:9")));
    QWidget window;
    AppScope::install(&window, &state);
    auto* inside = new QWidget;
    auto* zone = new ZonaAlba(inside, &window);
    window.show();
    QVERIFY(!zone->light());

    state.tema = AppState::kTemaMixt;
    state.notify();
    QVERIFY(zone->light());
    QVERIFY(!ZonaAlba::isDark(inside));
    QCOMPARE(inside->palette().color(QPalette::WindowText).rgba(), Theme::light().scheme().onSurface.rgba());
    QVERIFY(ZonaAlba::isDark(&window));

    state.tema = AppState::kTemaIntunecat;
    state.notify();
    QVERIFY(!zone->light());
    QVERIFY(zone->styleSheet().isEmpty());
    QVERIFY(ZonaAlba::isDark(inside));

    state.tema = AppState::kTemaLuminos;
    state.notify();
    QVERIFY(!zone->light());
    QVERIFY(!ZonaAlba::isDark(inside));

    // Outside the application tree it changes nothing.
    ZonaAlba alone(new QWidget);
    alone.show();
    QVERIFY(!alone.light());
}

QTEST_MAIN(TestAsezareTest)
#include "test_asezare_test.moc"
