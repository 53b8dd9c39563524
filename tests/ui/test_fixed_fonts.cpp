#include "components/question_card/eticheta_carte.h"
#include "components/question_card/tab_raspuns.h"
#include "components/question_card/varianta.h"
#include "components/test_layout/antet_test.h"
#include "screens/account/text_dialog.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

// Builds the widget under test inside the given window and returns the part whose font is checked.
using Build = std::function<QWidget*(QWidget* window)>;

QWidget* named(QWidget* root, const char* name) {
    return root->findChild<QWidget*>(QString::fromLatin1(name));
}

QWidget* labelSaying(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Build)

// Labels that need a font of their own keep it under the application style sheet, whose rule for
// every widget would otherwise turn them into 14-pixel Barlow.
class TestFixedFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Theme::loadFonts(); }
    void init() { qApp->setStyleSheet(Theme::of(false).styleSheet()); }

    void shownWithTheirOwnFont_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");

        const QSize wide(1200, 800);
        const QSize narrow(700, 800);
        QTest::newRow("answer panel tab") << Build([](QWidget* w) {
            return new TabRaspuns(QStringLiteral("info"), QStringLiteral("Explicație"), true, {}, w);
        }) << wide << Theme::kBodyFamily << 15
                                          << int(QFont::DemiBold);
        QTest::newRow("question card label") << Build([](QWidget* w) {
            return new EtichetaCarte(QStringLiteral("Întrebarea 3"), std::nullopt, w);
        }) << wide << Theme::kHeadingFamily << 16
                                             << int(QFont::Bold);
        const Build option = [](QWidget* w) {
            auto* varianta =
                new Varianta(QStringLiteral("A"), QStringLiteral("Opresc."), false, {}, std::nullopt, w);
            return labelSaying(varianta, QStringLiteral("Opresc."));
        };
        QTest::newRow("answer option, wide")
            << option << wide << Theme::kBodyFamily << 16 << int(QFont::Normal);
        QTest::newRow("answer option, narrow")
            << option << narrow << Theme::kBodyFamily << 15 << int(QFont::Normal);
        const Build header = [](QWidget* w) {
            auto* antet = new AntetTest(QStringLiteral("Simulare"), QStringLiteral("Categoria B"),
                                        QStringLiteral("Ca la examen."), w);
            antet->setNarrow(true);
            return named(antet, "antetRand");
        };
        QTest::newRow("question page header line, narrow")
            << header << narrow << Theme::kBodyFamily << 15 << int(QFont::Normal);
        QTest::newRow("exported data") << Build([](QWidget* w) {
            auto* dialog = new TextDialog(
                w, {.title = QStringLiteral("Datele tale"), .text = QStringLiteral("{}"), .fontSize = 12});
            dialog->show();
            return named(dialog, "dialogText");
        }) << wide << QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
                                       << 12 << int(QFont::Normal);
    }

    void shownWithTheirOwnFont() {
        QFETCH(Build, build);
        QFETCH(QSize, windowSize);
        QWidget window;
        window.resize(windowSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* part = build(&window);
        QVERIFY(part);
        part->window()->show();
        part->ensurePolished();
        QCoreApplication::processEvents();
        // The theme button sets the other theme's style sheet: every widget is styled again.
        qApp->setStyleSheet(Theme::of(true).styleSheet());
        QCoreApplication::processEvents();

        const QFont shown = part->font();
        QTEST(shown.family(), "family");
        QTEST(shown.pixelSize(), "pixelSize");
        QTEST(int(shown.weight()), "weight");
    }
};

QTEST_MAIN(TestFixedFonts)
#include "test_fixed_fonts.moc"
