#include "api/legal_block.h"
#include "components/common/content_page.h"
#include "screens/legislation/block_look.h"
#include "screens/legislation/grile_capitol.h"
#include "screens/legislation/legislation_texts.h"
#include "screens/legislation/semne.h"
#include "screens/legislation/tabel.h"
#include "screens/legislation/text_run.h"
#include "state/app_scope.h"
#include "state/app_state.h"
#include "support/dark_app_theme.h"
#include "ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

Q_DECLARE_METATYPE(BlockLook::Kind)
Q_DECLARE_METATYPE(BlockLook::Colour)

namespace {

QJsonObject object(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Pixels of the widget's own drawing close to the colour.
int pixelsNear(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

QList<LegalBlock> blocks(const QString& json) {
    QList<LegalBlock> out;
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array())
        out.append(LegalBlock(value.toObject()));
    return out;
}

// A run in a selectable reading page of the given size, shown, in the application's state if given.
struct ShownRun {
    ContentPage page{nullptr, 900, QMargins(16, 16, 16, 16), true};
    TextRun* run;

    ShownRun(const QString& json, QSize size, AppState* state = nullptr)
        : run(new TextRun(blocks(json))) {
        page.addWidget(run);
        if (state)
            AppScope::install(&page, state);
        page.resize(size);
        page.show();
    }
    // Where a block's lines start, in the run.
    qreal top(int block) const {
        return run->document()
            ->documentLayout()
            ->blockBoundingRect(run->document()->findBlockByNumber(block))
            .top();
    }
};

const QString kLongText = QStringLiteral(
    "Conducătorul de vehicul trebuie să respecte regimul legal de viteză și să o adapteze în funcție de "
    "condițiile de drum, astfel încât să poată efectua orice manevră în condiții de siguranță.");

} // namespace

class TestLegislationBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blockLook_data() {
        QTest::addColumn<QString>("block");
        QTest::addColumn<BlockLook::Kind>("kind");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("indent");
        QTest::addColumn<BlockLook::Colour>("colour");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        using K = BlockLook::Kind;
        using C = BlockLook::Colour;
        const int normal = QFont::Normal;
        const int extra = QFont::ExtraBold;
        QTest::newRow("no type is a paragraph") << R"j({"x": "Text", "nr": "(1)"})j" << K::Paragraph << 16.0
                                                << normal << 4 << 4 << 0 << C::Normal << ""
                                                << "Text";
        QTest::newRow("paragraph at level 2") << R"j({"t": "p", "x": "Text", "nivel": 2})j" << K::Paragraph
                                              << 16.0 << normal << 4 << 4 << 36 << C::Normal << ""
                                              << "Text";
        QTest::newRow("negative level") << R"j({"t": "p", "x": "Text", "nivel": -3})j" << K::Paragraph << 16.0
                                        << normal << 4 << 4 << 0 << C::Normal << ""
                                        << "Text";
        QTest::newRow("level not a number") << R"j({"t": "p", "x": "Text", "nivel": "2"})j" << K::Paragraph
                                            << 16.0 << normal << 4 << 4 << 0 << C::Normal << ""
                                            << "Text";
        QTest::newRow("numbered item") << R"j({"t": "alin", "nr": "(2)", "x": "a < b", "nivel": 1})j"
                                       << K::Item << 16.0 << normal << 3 << 3 << 0 << C::Normal << "(2)"
                                       << "a < b";
        QTest::newRow("item at level 2, number as a number")
            << R"j({"t": "lit", "nr": 3, "x": "c", "nivel": 2})j" << K::Item << 16.0 << normal << 3 << 3 << 18
            << C::Normal << "3"
            << "c";
        QTest::newRow("item at level 0") << R"j({"t": "pct", "nr": "1.", "x": "d", "nivel": 0})j" << K::Item
                                         << 16.0 << normal << 3 << 3 << 0 << C::Normal << "1."
                                         << "d";
        QTest::newRow("item with an empty number has no leading space")
            << R"j({"t": "alin", "nr": "", "x": "e"})j" << K::Item << 16.0 << normal << 3 << 3 << 0
            << C::Normal << ""
            << "e";
        QTest::newRow("types compare exactly") << R"j({"t": "H2", "nr": "x", "x": "f"})j" << K::Item << 16.0
                                               << normal << 3 << 3 << 0 << C::Normal << "x"
                                               << "f";
        QTest::newRow("h2") << R"j({"t": "h2", "x": "T", "nr": "9"})j" << K::Heading << 20.0 << extra << 24
                            << 4 << 0 << C::Normal << ""
                            << "T";
        QTest::newRow("h3") << R"j({"t": "h3", "x": "T"})j" << K::Heading << 17.5 << extra << 16 << 2 << 0
                            << C::Normal << ""
                            << "T";
        QTest::newRow("sec") << R"j({"t": "sec", "x": "T"})j" << K::Heading << 19.0 << extra << 22 << 2 << 0
                             << C::Normal << ""
                             << "T";
        QTest::newRow("prg") << R"j({"t": "prg", "x": "T"})j" << K::Heading << 17.5 << extra << 22 << 2 << 0
                             << C::Normal << ""
                             << "T";
        QTest::newRow("art") << R"j({"t": "art", "x": "Articolul 5", "nivel": 3})j" << K::Heading << 17.5
                             << extra << 18 << 4 << 0 << C::Primary << ""
                             << "Articolul 5";
        QTest::newRow("slab") << R"j({"t": "slab", "x": "n"})j" << K::Note << 13.5 << normal << 2 << 4 << 0
                              << C::Muted << ""
                              << "n";
        QTest::newRow("atentie") << R"j({"t": "atentie", "x": "w"})j" << K::Warning << 16.0
                                 << int(QFont::DemiBold) << 6 << 6 << 0 << C::Normal << ""
                                 << "w";
    }
    void blockLook() {
        QFETCH(QString, block);
        const BlockLook look = ::blockLook(LegalBlock(object(block)));
        QTEST(look.kind, "kind");
        QTEST(look.size, "size");
        QTEST(int(look.weight), "weight");
        QTEST(look.above, "above");
        QTEST(look.below, "below");
        QTEST(look.indent, "indent");
        QTEST(look.colour, "colour");
        QTEST(look.number, "number");
        QTEST(look.text, "text");
    }

    // The blocks of a run read as the law prints them, each at its indent, and the space between
    // two blocks is the first's space below plus the second's space above, also at the run's ends.
    void runSetsBlocksInOrderWithTheirSpaces() {
        ShownRun shown(QStringLiteral(R"j([{"t": "art", "x": "Articolul 1"},)j"
                                      R"j({"t": "alin", "nr": "(1)", "nivel": 1, "x": "Primul"},)j"
                                      "{\"t\": \"lit\", \"nr\": \"a)\", \"nivel\": 2, \"x\": \"Al doilea\"},"
                                      R"j({"t": "p", "nr": "9", "nivel": 2, "x": "Al treilea"},)j"
                                      R"j({"t": "slab", "x": "Nota"}])j"),
                       QSize(700, 600));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        QTextDocument* document = shown.run->document();
        QCOMPARE(document->toPlainText(),
                 QStringLiteral("Articolul 1\n(1) Primul\na) Al doilea\nAl treilea\nNota"));
        // One line each: 1.5 × 16 for the paragraph and the items.
        QCOMPARE(shown.top(0), 18.0);
        QCOMPARE(shown.top(2) - shown.top(1), 24.0 + 3 + 3);
        QCOMPARE(shown.top(3) - shown.top(2), 24.0 + 3 + 4);
        QCOMPARE(shown.top(4) - shown.top(3), 24.0 + 4 + 2);
        QCOMPARE(shown.run->height(), qCeil(shown.top(4) + 1.4 * 13.5 + 4));
        const auto indent = [&](int block) {
            return document->findBlockByNumber(block).layout()->lineAt(0).x();
        };
        QCOMPARE(indent(1), 0.0);
        QCOMPARE(indent(2), 18.0);
        QCOMPARE(indent(3), 36.0);
        // The number in bold, the text after it in normal weight.
        QTextCursor cursor(document->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::Right);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        cursor.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    }

    // At every width the run is exactly as tall as its wrapped text, so no line is cut off and
    // the run never scrolls inside the page.
    void runIsAsTallAsItsText() {
        ShownRun shown(
            QStringLiteral(R"j([{"x": "%1"}, {"t": "alin", "nr": "(2)", "x": "%1"}])j").arg(kLongText),
            QSize(320, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        const auto fits = [&] {
            return shown.run->height() == qCeil(shown.run->document()->size().height()) &&
                   shown.run->document()->textWidth() == shown.run->viewport()->width();
        };
        QTRY_VERIFY(fits());
        const int narrow = shown.run->height();
        QCOMPARE(shown.run->verticalScrollBar()->maximum(), 0);
        shown.page.resize(900, 400);
        QTRY_VERIFY(fits());
        QVERIFY2(shown.run->height() < narrow, qPrintable(QString::number(shown.run->height())));
        shown.page.resize(320, 400);
        QTRY_COMPARE(shown.run->height(), narrow);
        QVERIFY(fits());
    }

    // The text never takes the wheel: Qt hands a wheel event that a widget leaves to its parents,
    // up to the page, which scrolls.
    void wheelOverTheTextIsLeftToThePage_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("plain") << Qt::KeyboardModifiers();
        QTest::newRow("with Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void wheelOverTheTextIsLeftToThePage() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ShownRun shown(QStringLiteral(R"j([{"x": "%1"}, {"x": "%1"}, {"x": "%1"}])j").arg(kLongText),
                       QSize(320, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        const QPoint at(shown.run->width() / 2, 40);
        QWidget* under = shown.run->childAt(at);
        QVERIFY(under);
        QWheelEvent wheel(under->mapFrom(shown.run, at), shown.run->mapToGlobal(at), QPoint(),
                          QPoint(0, -120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(shown.run->verticalScrollBar()->value(), 0);
        QCOMPARE(shown.run->font().pointSizeF(), shown.page.font().pointSizeF());
    }

    // The widget's font changes with every polish and every new parent; the run's text keeps
    // its own fonts, and its document is not laid out again for them.
    void widgetFontLeavesTheDocumentAlone() {
        ShownRun shown(QStringLiteral(R"j([{"x": "%1"}])j").arg(kLongText), QSize(400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        const QFont documentFont = shown.run->document()->defaultFont();
        const int height = shown.run->height();
        QFont font = shown.run->font();
        font.setPixelSize(40);
        shown.run->setFont(font);
        QCOMPARE(shown.run->document()->defaultFont(), documentFont);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown.run->height(), height);
    }

    // A double click on a word selects it, as in any selectable text.
    void doubleClickSelectsAWord() {
        ShownRun shown(QStringLiteral(R"j([{"t": "h2", "x": "Titlu"}, {"x": "%1"}])j").arg(kLongText),
                       QSize(600, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        QTextCursor inWord(shown.run->document());
        inWord.setPosition(QStringLiteral("Titlu\nConducătorul de veh").size());
        const QPoint at = shown.run->cursorRect(inWord).center();
        QTest::mouseDClick(shown.run->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(shown.run->textCursor().selectedText(), QStringLiteral("vehicul"));
    }

    // A warning sits in an amber box 14 around its text, with a solid bar on its left edge.
    void warningBox() {
        ShownRun shown(QStringLiteral(R"j([{"x": "Înainte"}, {"t": "atentie", "x": "%1"}, {"x": "După"}])j")
                           .arg(kLongText),
                       QSize(400, 600));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        const QTextBlock warning = shown.run->document()->findBlockByNumber(1);
        const int lines = warning.layout()->lineCount();
        QVERIFY(lines > 1);
        const QImage image = shown.run->grab().toImage();
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(1, y);
            if (qAbs(c.red() - TextRun::kAmber.red()) < 30 &&
                qAbs(c.green() - TextRun::kAmber.green()) < 30 &&
                qAbs(c.blue() - TextRun::kAmber.blue()) < 30) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        // The rounded corners take a few pixels off the bar's ends.
        const qreal top = shown.top(1) - TextRun::kWarningPadding;
        const qreal height = lines * 24.0 + 2 * TextRun::kWarningPadding;
        QVERIFY2(qAbs(first - top) <= 4, qPrintable(QStringLiteral("%1 vs %2").arg(first).arg(top)));
        QVERIFY2(qAbs(last + 1 - (top + height)) <= 4,
                 qPrintable(QStringLiteral("%1 vs %2").arg(last + 1).arg(top + height)));
        // The text keeps 14 from the box's left edge and 6 + 14 from the block before it.
        QCOMPARE(warning.layout()->lineAt(0).x(), qreal(TextRun::kWarningPadding));
        QCOMPARE(shown.top(1) - shown.top(0), 24.0 + 4 + 6 + TextRun::kWarningPadding);
    }

    // Article headings take the theme's primary colour and change with the theme, as the
    // application switches it: the state's theme, then the palette and the stylesheet.
    void headingColourFollowsTheTheme() {
        const QPalette before = QApplication::palette();
        const auto apply = [](const Theme& theme) {
            QApplication::setPalette(theme.palette());
            qApp->setStyleSheet(theme.styleSheet());
        };
        AppState state;
        state.tema = AppState::kTemaLuminos;
        apply(Theme::of(false));
        ShownRun shown(QStringLiteral(R"j([{"t": "art", "x": "Articolul 1"}])j"), QSize(400, 200), &state);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        const QColor light = Theme::of(false).scheme().primary;
        const QColor dark = Theme::of(true).scheme().primary;
        const int lightBefore = pixelsNear(shown.run, light);
        const int darkBefore = pixelsNear(shown.run, dark);
        state.tema = AppState::kTemaIntunecat;
        apply(Theme::of(true));
        const int darkAfter = pixelsNear(shown.run, dark);
        const int lightAfter = pixelsNear(shown.run, light);
        qApp->setStyleSheet(QString());
        QApplication::setPalette(before);
        QVERIFY(lightBefore > 0);
        QCOMPARE(darkBefore, 0);
        QVERIFY(darkAfter > 0);
        QCOMPARE(lightAfter, 0);
    }

    void chapterSubtitle_data() {
        QTest::addColumn<QString>("articles");
        QTest::addColumn<bool>("withQuestions");
        QTest::addColumn<bool>("withVideo");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("neither") << "" << false << false << "";
        QTest::newRow("articles only") << "1–6" << false << false << "art. 1–6";
        QTest::newRow("questions only") << "" << true << true << "cu grile, explicații și video";
        QTest::newRow("both") << "35–78" << true << true << "art. 35–78 · cu grile, explicații și video";
        QTest::newRow("questions without video")
            << "35–78" << true << false << "art. 35–78 · cu grile și explicații";
        QTest::newRow("no questions, so no video either") << "" << false << true << "";
    }
    void chapterSubtitle() {
        QFETCH(QString, articles);
        QFETCH(bool, withQuestions);
        QFETCH(bool, withVideo);
        QTEST(LegislationTexts::chapterSubtitle(articles, withQuestions, withVideo), "subtitle");
    }

    void questionSetText_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << R"j({"name": "Prioritate", "questionCount": 1})j"
                             << "Prioritate (1 întrebare)";
        QTest::newRow("minus one") << R"j({"name": "P", "questionCount": -1})j"
                                   << "P (-1 întrebare)";
        QTest::newRow("several") << R"j({"name": "P", "questionCount": 7})j"
                                 << "P (7 întrebări)";
        QTest::newRow("twenty and more") << R"j({"name": "P", "questionCount": 26})j"
                                         << "P (26 de întrebări)";
        QTest::newRow("missing count") << R"j({"name": "P"})j"
                                       << "P (0 întrebări)";
        QTest::newRow("count as text") << R"j({"name": "P", "questionCount": "x"})j"
                                       << "P (0 întrebări)";
    }
    void questionSetText() {
        QFETCH(QString, set);
        QTEST(GrileCapitol::setText(object(set)), "text");
    }

    void sourceNote() {
        QCOMPARE(
            LegislationTexts::sourceNote(QStringLiteral("13.05.2022")),
            QStringLiteral("Sursa: legislatie.just.ro, textul oficial în forma consolidată din 13.05.2022."));
    }

    // A rejected row shows its values in red and its first cell in the normal colour; other rows
    // have no red at all. Header and section rows are bold.
    void rejectedRowValuesAreRed() {
        Tabel table(QList<QJsonObject>{
            object(QStringLiteral(R"j({"celule": ["Drumul", "Limită"], "antet": true})j")),
            object(QStringLiteral(R"j({"celule": ["În localități"], "sectiune": true})j")),
            object(QStringLiteral(R"j({"celule": ["Stradă", "50"]})j")),
            object(QStringLiteral(R"j({"celule": ["Stradă rapidă", "62"], "respins": true})j")),
        });
        table.resize(500, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QList<QLabel*> values = table.findChildren<QLabel*>(QStringLiteral("celulaValoare"));
        QCOMPARE(values.size(), 3);
        QCOMPARE(values.at(0)->width(), Tabel::kValueWidth);
        QCOMPARE(values.at(2)->text(), QStringLiteral("62"));
        QVERIFY(pixelsNear(values.at(2), Tabel::kRejected) > 0);
        QCOMPARE(pixelsNear(values.at(1), Tabel::kRejected), 0);
        const QList<QLabel*> firsts = table.findChildren<QLabel*>(QStringLiteral("celulaText"));
        QCOMPARE(firsts.size(), 4);
        QCOMPARE(pixelsNear(firsts.at(3), Tabel::kRejected), 0);
        QCOMPARE(firsts.at(0)->font().weight(), QFont::ExtraBold);
        QCOMPARE(firsts.at(1)->font().weight(), QFont::ExtraBold);
        QCOMPARE(firsts.at(2)->font().weight(), QFont::Normal);
    }

    // The application's style sheet gives every widget one text size; the cells of a table and
    // the labels of a sign keep their own under it, in either theme.
    void tableAndSignTextsKeepTheirSizes_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("first cell") << QStringLiteral("celulaText") << 15;
        QTest::newRow("value cell") << QStringLiteral("celulaValoare") << 15;
        QTest::newRow("sign code") << QStringLiteral("semnCod") << 13;
        QTest::newRow("sign name") << QStringLiteral("semnNume") << 13;
    }
    void tableAndSignTextsKeepTheirSizes() {
        QFETCH(QString, label);
        QFETCH(int, pixelSize);
        const DarkAppTheme theme;
        QWidget box;
        auto* layout = new QVBoxLayout(&box);
        layout->addWidget(new Tabel({object(QStringLiteral(R"j({"celule": ["Drumul", "130"]})j"))}));
        layout->addWidget(
            new Semne({object(QStringLiteral(R"j({"img": "/a.svg", "cod": "B1", "nume": "Oprire"})j"))}));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* shown = box.findChild<QLabel*>(label);
        QVERIFY(shown);
        QCOMPARE(QFontInfo(shown->font()).pixelSize(), pixelSize);
        QCOMPARE(shown->font().weight(),
                 label == u"celulaText" || label == u"semnNume" ? QFont::Normal : QFont::ExtraBold);
    }
};

QTEST_MAIN(TestLegislationBlocks)
#include "tst_legislation_blocks.moc"
