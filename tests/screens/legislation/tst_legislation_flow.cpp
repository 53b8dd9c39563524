#include "client_test_main.h"
#include "client_window.h"
#include "components/common/content_page.h"
#include "components/top_actions/top_bar.h"
#include "screens/exam/exam_screen.h"
#include "screens/home_shell/element_meniu.h"
#include "screens/home_shell/home_shell.h"
#include "screens/home_shell/meniu_lateral.h"
#include "screens/legislation/grile_capitol.h"
#include "screens/legislation/index_card.h"
#include "screens/legislation/lege_capitol_screen.h"
#include "screens/legislation/lege_screen.h"
#include "screens/legislation/pagina_lege_screen.h"
#include "screens/legislation/semne.h"
#include "screens/legislation/tabel.h"
#include "screens/legislation/text_run.h"
#include "server_process.h"
#include "user_input.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

QString headline(QWidget* page) {
    auto* label = page->findChild<QLabel*>(QStringLiteral("headline"));
    return label ? label->text() : QString();
}

QStringList setTexts(QWidget* page) {
    QStringList out;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("setGrileText")))
        out << label->text();
    return out;
}

// The text of the page's blocks as the user sees it, run after run.
QString shownText(QWidget* page) {
    QStringList runs;
    for (TextRun* run : page->findChildren<TextRun*>())
        if (run->isVisible() && run->height() >= run->document()->size().height())
            runs << run->document()->toPlainText();
    return runs.join(u'\n');
}

bool hasRed(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - Tabel::kRejected.red()) < 40 &&
                qAbs(c.green() - Tabel::kRejected.green()) < 40 &&
                qAbs(c.blue() - Tabel::kRejected.blue()) < 40)
                return true;
        }
    return false;
}

} // namespace

class TestLegislationFlow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;

    // Opens the reader from the side menu and waits for its index.
    static LegeScreen* openReader(ClientWindow& c) {
        HomeShell* shell = c.app->findChild<HomeShell*>();
        c.click(shell->menu()->entry(QStringLiteral("Legislație")));
        if (!QTest::qWaitFor([&] {
                return c.top<LegeScreen>() &&
                       !wordsPosition(c.navigator()->top(), QStringLiteral("Pe teme")).isNull();
            }))
            return nullptr;
        return c.top<LegeScreen>();
    }

    template <class Page> static Page* loaded(ClientWindow& c) {
        if (!QTest::qWaitFor([&] { return c.top<Page>() && !headline(c.top<Page>()).isEmpty(); }))
            return nullptr;
        return c.top<Page>();
    }

private Q_SLOTS:
    void initTestCase() { velmora = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")}); }

    void init() { forgetStoredData(); }

    // Index → first chapter → the next one in its place → a chapter test from its question sets.
    void indexToChapterToNextToTest() {
        auto c = signedInClient(velmora->baseUrl());
        LegeScreen* index = openReader(*c);
        QVERIFY(index);
        // The demo bank has no videos: the rows promise questions and explanations only.
        QVERIFY(!wordsPosition(index, QStringLiteral("art. 1–6 · cu grile și explicații")).isNull());
        QVERIFY(wordsPosition(index, QStringLiteral("cu grile, explicații și video")).isNull());
        QVERIFY(!wordsPosition(index, QStringLiteral("Ordonanța de urgență a Guvernului nr. 195/2002 privind "
                                                     "circulația pe drumurile publice, republicată · forma "
                                                     "consolidată din 13.05.2022"))
                     .isNull());

        clickWords(index, QStringLiteral("Capitolul I – Dispoziții generale"));
        QPointer<LegeCapitolScreen> first = loaded<LegeCapitolScreen>(*c);
        QVERIFY(first);
        QCOMPARE(headline(first), QStringLiteral("Capitolul I – Dispoziții generale"));
        QCOMPARE(first->findChild<TopBar*>()->title(), QStringLiteral("OUG 195/2002 · Capitolul I"));
        QVERIFY(!wordsPosition(first, QStringLiteral("Articolele 1–6")).isNull());
        QVERIFY2(shownText(first).startsWith(
                     QStringLiteral("Articolul 1\n(1) Circulația pe drumurile publice a vehiculelor")),
                 qPrintable(shownText(first).left(200)));
        QCOMPARE(
            first->findChild<QLabel*>(QStringLiteral("sourceNote"))->text(),
            QStringLiteral("Sursa: legislatie.just.ro, textul oficial în forma consolidată din 13.05.2022."));
        QVERIFY(!c->shown<QPushButton>(QStringLiteral("previousChapter")));
        QPushButton* forward = c->shown<QPushButton>(QStringLiteral("nextChapter"));
        QVERIFY(forward);
        QCOMPARE(forward->text(), QStringLiteral("Capitolul II"));
        // A lone button stands at the start of its line.
        QCOMPARE(forward->x(), 0);
        QCOMPARE(c->navigator()->depth(), 3);

        c->click(forward);
        QTRY_VERIFY(!first);
        auto* second = loaded<LegeCapitolScreen>(*c);
        QVERIFY(second);
        QCOMPARE(headline(second), QStringLiteral("Capitolul II – Vehiculele"));
        QCOMPARE(c->navigator()->depth(), 3);
        QPushButton* back = c->shown<QPushButton>(QStringLiteral("previousChapter"));
        forward = c->shown<QPushButton>(QStringLiteral("nextChapter"));
        QVERIFY(back && forward);
        QCOMPARE(back->text(), QStringLiteral("Capitolul I"));
        QCOMPARE(back->x(), 0);
        QCOMPARE(forward->geometry().right(), forward->parentWidget()->width() - 1);
        QCOMPARE(setTexts(second),
                 QStringList({QStringLiteral("Vehiculele, conducătorii și documentele (12 întrebări)"),
                              QStringLiteral("Mecanică și întreținerea vehiculului (17 întrebări)")}));

        c->click(second->findChild<GrileCapitol*>()->findChild<QPushButton*>(QStringLiteral("chapterTest")));
        QTRY_VERIFY(c->top<ExamScreen>());
        QCOMPARE(c->navigator()->depth(), 4);
    }

    // On a narrow window a question set's buttons go under its name and the neighbour buttons
    // under each other, all inside the page; on a wide one each stays on one line.
    void narrowWindowWrapsSetsAndNeighbours_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("wide") << 1280 << false;
        QTest::newRow("narrow") << 300 << true;
    }
    void narrowWindowWrapsSetsAndNeighbours() {
        QFETCH(int, windowWidth);
        QFETCH(bool, wrapped);
        auto c = signedInClient(velmora->baseUrl(), {windowWidth, 800});
        c->navigator()->push(new LegeCapitolScreen(QStringLiteral("oug-195-2002"),
                                                   QStringLiteral("vehiculele"), c->navigator()));
        auto* chapter = loaded<LegeCapitolScreen>(*c);
        QVERIFY(chapter);
        QCoreApplication::processEvents();
        // Within the page's width: nothing cut off at the right.
        const auto inside = [chapter](QWidget* w) {
            const int left = w->mapTo(chapter, QPoint()).x();
            return left >= 0 && left + w->width() <= chapter->width();
        };
        const QList<QLabel*> names = chapter->findChildren<QLabel*>(QStringLiteral("setGrileText"));
        QCOMPARE(names.size(), 2);
        for (QLabel* name : names) {
            QWidget* tile = name->parentWidget();
            while (tile->objectName() != QStringLiteral("setGrile"))
                tile = tile->parentWidget();
            auto* test = tile->findChild<QPushButton*>(QStringLiteral("chapterTest"));
            QVERIFY(inside(name));
            QVERIFY(inside(test));
            const int nameBottom = name->mapTo(tile, QPoint(0, name->height())).y();
            QCOMPARE(test->mapTo(tile, QPoint()).y() >= nameBottom, wrapped);
        }
        QPushButton* back = c->shown<QPushButton>(QStringLiteral("previousChapter"));
        QPushButton* forward = c->shown<QPushButton>(QStringLiteral("nextChapter"));
        QVERIFY(back && forward);
        QVERIFY(inside(back));
        QVERIFY(inside(forward));
        QCOMPARE(back->x(), 0);
        QCOMPARE(forward->y() > back->y(), wrapped);
        QCOMPARE(forward->x() == 0, wrapped);
    }

    // Leaving the reader, however many chapters were read, moves the data version once.
    void leavingTheReaderBumpsOnce() {
        auto c = signedInClient(velmora->baseUrl());
        const int version = c->state->dataVersion;
        QVERIFY(openReader(*c));
        clickWords(c->navigator()->top(), QStringLiteral("Capitolul I – Dispoziții generale"));
        QVERIFY(loaded<LegeCapitolScreen>(*c));
        c->click(c->shown<QPushButton>(QStringLiteral("nextChapter")));
        QTRY_COMPARE(headline(c->navigator()->top()), QStringLiteral("Capitolul II – Vehiculele"));
        c->click(QStringLiteral("back"));
        QTRY_VERIFY(c->top<LegeScreen>());
        QCOMPARE(c->state->dataVersion, version);
        c->click(QStringLiteral("back"));
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QTRY_COMPARE(c->state->dataVersion, version + 1);
        QTest::qWait(50);
        QCOMPARE(c->state->dataVersion, version + 1);
    }

    // A page's table: the header and section rows in bold, the values of the failing rows in red.
    void pageTableMarksFailingRows() {
        auto c = signedInClient(velmora->baseUrl());
        QVERIFY(openReader(*c));
        clickWords(c->navigator()->top(), QStringLiteral("Viteza și alcoolul"));
        auto* page = loaded<PaginaLegeScreen>(*c);
        QVERIFY(page);
        QCOMPARE(page->findChild<TopBar*>()->title(), QStringLiteral("Viteza și alcoolul"));
        QCOMPARE(setTexts(page),
                 QStringList({QStringLiteral("Viteza și distanța dintre vehicule (17 întrebări)"),
                              QStringLiteral("Contravenții, infracțiuni și sancțiuni (19 întrebări)")}));
        auto* table = page->findChild<Tabel*>();
        QVERIFY(table);
        const QList<QLabel*> firsts = table->findChildren<QLabel*>(QStringLiteral("celulaText"));
        QCOMPARE(firsts.first()->text(), QStringLiteral("Drumul"));
        QCOMPARE(firsts.first()->font().weight(), QFont::ExtraBold);
        QCOMPARE(firsts.at(1)->text(), QStringLiteral("În afara localităților"));
        QCOMPARE(firsts.at(1)->font().weight(), QFont::ExtraBold);
        QCOMPARE(firsts.at(2)->font().weight(), QFont::Normal);
        const QList<QWidget*> rejected = table->findChildren<QWidget*>(QStringLiteral("randRespins"));
        QCOMPARE(rejected.size(), 3);
        for (QWidget* row : rejected) {
            QVERIFY(hasRed(row->findChild<QLabel*>(QStringLiteral("celulaValoare"))));
            QVERIFY(!hasRed(row->findChild<QLabel*>(QStringLiteral("celulaText"))));
        }
        for (QWidget* row : table->findChildren<QWidget*>(QStringLiteral("rand")))
            QVERIFY(!hasRed(row));
    }

    // The regulation's chapter on signs: the grid of pictures loaded from the service.
    void signsGrid() {
        auto c = signedInClient(velmora->baseUrl());
        LegeScreen* index = openReader(*c);
        QVERIFY(index);
        // The regulation is the last law of the index: scroll to the end as a user would.
        auto* content = index->findChild<ContentPage*>();
        QTest::keyClick(c->window->windowHandle(), Qt::Key_End);
        QTRY_VERIFY(content->verticalScrollBar()->value() > 0 && !content->isScrollAnimating());
        IndexCard* card = index->findChildren<IndexCard*>().last();
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("indexCardTitle"))->text(),
                 QStringLiteral("Capitolul IV – Semnalizarea rutieră"));
        clickWidget(card);
        auto* chapter = loaded<LegeCapitolScreen>(*c);
        QVERIFY(chapter);
        QCOMPARE(chapter->findChild<TopBar*>()->title(), QStringLiteral("HG 1391/2006 · Capitolul IV"));
        const QList<QWidget*> signs = chapter->findChildren<QWidget*>(QStringLiteral("semn"));
        QVERIFY2(signs.size() >= 60, qPrintable(QString::number(signs.size())));
        QLabel* firstCode = signs.first()->findChild<QLabel*>(QStringLiteral("semnCod"));
        QCOMPARE(firstCode->text(), QStringLiteral("Avertizare"));
        QCOMPARE(signs.first()->findChild<QLabel*>(QStringLiteral("semnNume"))->text(),
                 QStringLiteral("Curbă la dreapta"));
        auto* picture = signs.first()->findChild<QLabel*>(QStringLiteral("semnImagine"));
        QTRY_VERIFY(!picture->pixmap().isNull());
        QCOMPARE(picture->height(), Semne::kPicture);
        // Signs flow from the left in lines: the second sits right of the first, 10 apart.
        QCOMPARE(signs.at(1)->x() - signs.at(0)->x(), Semne::kColumn + Semne::kGap);
        // Headings between the grids keep their place in the reading order.
        const auto runTop = [&](const QString& line) {
            for (TextRun* run : chapter->findChildren<TextRun*>())
                if (run->document()->toPlainText().split(u'\n').contains(line))
                    return run->mapTo(chapter, QPoint()).y();
            return -1;
        };
        const int firstGrid = chapter->findChild<Semne*>()->mapTo(chapter, QPoint()).y();
        const int before = runTop(QStringLiteral("Indicatoarele rutiere"));
        QVERIFY(before >= 0 && before < firstGrid);
        QVERIFY(runTop(QStringLiteral("Indicatoare de prioritate")) > firstGrid);
    }

    // A new category reloads the open page's question sets; the index below stays as it was.
    void categoryChangeReloadsTheOpenPage() {
        auto c = signedInClient(velmora->baseUrl());
        LegeScreen* index = openReader(*c);
        QVERIFY(index);
        QPointer<ContentPage> indexBody = index->findChild<ContentPage*>();
        clickWords(index, QStringLiteral("Prioritatea în intersecții"));
        auto* page = loaded<PaginaLegeScreen>(*c);
        QVERIFY(page);
        QCOMPARE(setTexts(page),
                 QStringList{QStringLiteral("Prioritatea de trecere și intersecțiile (26 de întrebări)")});
        c->state->selectCategory(QStringLiteral("TR"));
        QTRY_COMPARE(setTexts(page), QStringList{QStringLiteral(
                                         "Prioritatea de trecere și intersecțiile (24 de întrebări)")});
        QCOMPARE(c->top<PaginaLegeScreen>(), page);
        QVERIFY(indexBody);
    }

    // A failed load shows the service's message with "Încearcă din nou", which asks again.
    void loadErrorAndRetry() {
        auto c = signedInClient(velmora->baseUrl());
        QVERIFY(openReader(*c));
        // A category the service does not know makes the page request fail.
        c->state->categoryCode = QStringLiteral("ZZ");
        clickWords(c->navigator()->top(), QStringLiteral("Punctele de penalizare"));
        QTRY_VERIFY(c->top<PaginaLegeScreen>());
        QWidget* page = c->navigator()->top();
        QTRY_VERIFY(!wordsPosition(page, QStringLiteral("Încearcă din nou")).isNull());
        QVERIFY(!wordsPosition(page, QStringLiteral("Categoria „ZZ” nu există.")).isNull());
        c->state->categoryCode = QStringLiteral("B");
        clickWords(page, QStringLiteral("Încearcă din nou"));
        QTRY_COMPARE(headline(page), QStringLiteral("Punctele de penalizare"));
        QVERIFY(wordsPosition(page, QStringLiteral("Încearcă din nou")).isNull());
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestLegislationFlow>(argc, argv);
}
#include "tst_legislation_flow.moc"
