#include "api/legal_block.h"
#include "screens/legislation/block_look.h"
#include "screens/legislation/grile_capitol.h"
#include "screens/legislation/legislation_texts.h"
#include "screens/legislation/tabel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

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
        QTest::addColumn<QString>("html");
        using K = BlockLook::Kind;
        using C = BlockLook::Colour;
        const int normal = QFont::Normal;
        const int extra = QFont::ExtraBold;
        QTest::newRow("no type is a paragraph") << R"j({"x": "Text", "nr": "(1)"})j" << K::Paragraph << 16.0
                                                << normal << 4 << 4 << 0 << C::Normal << "Text";
        QTest::newRow("paragraph at level 2") << R"j({"t": "p", "x": "Text", "nivel": 2})j" << K::Paragraph
                                              << 16.0 << normal << 4 << 4 << 36 << C::Normal << "Text";
        QTest::newRow("negative level") << R"j({"t": "p", "x": "Text", "nivel": -3})j" << K::Paragraph << 16.0
                                        << normal << 4 << 4 << 0 << C::Normal << "Text";
        QTest::newRow("level not a number") << R"j({"t": "p", "x": "Text", "nivel": "2"})j" << K::Paragraph
                                            << 16.0 << normal << 4 << 4 << 0 << C::Normal << "Text";
        QTest::newRow("numbered item")
            << R"j({"t": "alin", "nr": "(2)", "x": "a < b", "nivel": 1})j" << K::Item << 16.0 << normal << 3
            << 3 << 0 << C::Normal << "<b>(2)</b> a &lt; b";
        QTest::newRow("item at level 2, number as a number")
            << R"j({"t": "lit", "nr": 3, "x": "c", "nivel": 2})j" << K::Item << 16.0 << normal << 3 << 3 << 18
            << C::Normal << "<b>3</b> c";
        QTest::newRow("item at level 0") << R"j({"t": "pct", "nr": "1.", "x": "d", "nivel": 0})j" << K::Item
                                         << 16.0 << normal << 3 << 3 << 0 << C::Normal << "<b>1.</b> d";
        QTest::newRow("item with an empty number has no leading space")
            << R"j({"t": "alin", "nr": "", "x": "e"})j" << K::Item << 16.0 << normal << 3 << 3 << 0
            << C::Normal << "e";
        QTest::newRow("types compare exactly") << R"j({"t": "H2", "nr": "x", "x": "f"})j" << K::Item << 16.0
                                               << normal << 3 << 3 << 0 << C::Normal << "<b>x</b> f";
        QTest::newRow("h2") << R"j({"t": "h2", "x": "T", "nr": "9"})j" << K::Heading << 20.0 << extra << 24
                            << 4 << 0 << C::Normal << "T";
        QTest::newRow("h3") << R"j({"t": "h3", "x": "T"})j" << K::Heading << 17.5 << extra << 16 << 2 << 0
                            << C::Normal << "T";
        QTest::newRow("sec") << R"j({"t": "sec", "x": "T"})j" << K::Heading << 19.0 << extra << 22 << 2 << 0
                             << C::Normal << "T";
        QTest::newRow("prg") << R"j({"t": "prg", "x": "T"})j" << K::Heading << 17.5 << extra << 22 << 2 << 0
                             << C::Normal << "T";
        QTest::newRow("art") << R"j({"t": "art", "x": "Articolul 5", "nivel": 3})j" << K::Heading << 17.5
                             << extra << 18 << 4 << 0 << C::Primary << "Articolul 5";
        QTest::newRow("slab") << R"j({"t": "slab", "x": "n"})j" << K::Note << 13.5 << normal << 2 << 4 << 0
                              << C::Muted << "n";
        QTest::newRow("atentie") << R"j({"t": "atentie", "x": "w"})j" << K::Warning << 16.0
                                 << int(QFont::DemiBold) << 6 << 6 << 0 << C::Normal << "w";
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
        QTEST(look.html, "html");
    }

    void chapterSubtitle_data() {
        QTest::addColumn<QString>("articles");
        QTest::addColumn<bool>("withQuestions");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("neither") << "" << false << "";
        QTest::newRow("articles only") << "1–6" << false << "art. 1–6";
        QTest::newRow("questions only") << "" << true << "cu grile, explicații și video";
        QTest::newRow("both") << "35–78" << true << "art. 35–78 · cu grile, explicații și video";
    }
    void chapterSubtitle() {
        QFETCH(QString, articles);
        QFETCH(bool, withQuestions);
        QTEST(LegislationTexts::chapterSubtitle(articles, withQuestions), "subtitle");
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
};

QTEST_MAIN(TestLegislationBlocks)
#include "tst_legislation_blocks.moc"
