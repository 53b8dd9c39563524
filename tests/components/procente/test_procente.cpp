#include "components/procente/bara_procent.h"
#include "components/procente/buton_explicatie.h"
#include "components/procente/explanation_dialog.h"
#include "components/procente/inel_procent.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <limits>

class TestProcente : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void barText_data();
    void barText();
    void fillIsClamped_data();
    void fillIsClamped();
    void barPaintsClampedFill_data();
    void barPaintsClampedFill();
    void ringColourAndLabel_data();
    void ringColourAndLabel();
    void ringPaintsItsColour();
    void explanationOpensAndCloses();
};

void TestProcente::barText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 72.0 << QStringLiteral("72%");
    QTest::newRow("half") << 72.5 << QStringLiteral("72.5%");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0%");
    QTest::newRow("two decimals keep one") << 33.33 << QStringLiteral("33.3%");
    QTest::newRow("above 100 shown as given") << 104.0 << QStringLiteral("104%");
    // The decimal is judged on the value as shown, rounded to one place (halves away from zero).
    QTest::newRow("rounds down to whole") << 72.04 << QStringLiteral("72%");
    QTest::newRow("half of a tenth rounds up") << 72.05 << QStringLiteral("72.1%");
    QTest::newRow("one tenth") << 72.1 << QStringLiteral("72.1%");
    QTest::newRow("rounds up to whole") << 99.96 << QStringLiteral("100%");
    QTest::newRow("just above whole") << 0.04 << QStringLiteral("0%");
    QTest::newRow("negative with a tenth") << -3.25 << QStringLiteral("-3.3%");
    QTest::newRow("negative rounds to whole") << -2.96 << QStringLiteral("-3%");
    QTest::newRow("tiny negative reads zero") << -0.04 << QStringLiteral("0%");
}

void TestProcente::barText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(BaraProcent::textValoare(value), text);
    BaraProcent bar(Marime::invatat, value, 8);
    QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("valoare"))->text(), text);
}

void TestProcente::fillIsClamped_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("share");
    QTest::newRow("middle") << 50.0 << 0.5;
    QTest::newRow("full") << 100.0 << 1.0;
    QTest::newRow("above 100") << 180.0 << 1.0;
    QTest::newRow("negative") << -12.0 << 0.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void TestProcente::fillIsClamped() {
    QFETCH(double, value);
    QFETCH(double, share);
    QCOMPARE(BaraProcent::umplere(value), share);
}

void TestProcente::barPaintsClampedFill_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("startFilled");
    QTest::addColumn<bool>("endFilled");
    QTest::newRow("above 100 fills it all") << 150.0 << true << true;
    QTest::newRow("negative leaves it empty") << -5.0 << false << false;
    QTest::newRow("half") << 50.0 << true << false;
}

void TestProcente::barPaintsClampedFill() {
    QFETCH(double, value);
    QFETCH(bool, startFilled);
    QFETCH(bool, endFilled);
    BaraProcent bar(Marime::parcurs, value, 10);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Highlight, Qt::red);
    bar.setPalette(palette);
    bar.resize(300, bar.sizeHint().height());
    bar.show();
    auto* track = bar.findChild<QWidget*>(QStringLiteral("bara"));
    const QImage image = track->grab().toImage();
    const int y = image.height() / 2;
    // Sample past the rounded ends.
    QCOMPARE(image.pixelColor(12, y) == Qt::red, startFilled);
    QCOMPARE(image.pixelColor(image.width() - 12, y) == Qt::red, endFilled);
}

void TestProcente::ringColourAndLabel_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("label");
    const QColor green = QColor::fromRgba(0xFF2FB36F);
    const QColor yellow = QColor::fromRgba(0xFFF7B500);
    QTest::newRow("84.9") << 84.9 << yellow << QStringLiteral("85%");
    QTest::newRow("85") << 85.0 << green << QStringLiteral("85%");
    QTest::newRow("50") << 50.0 << yellow << QStringLiteral("50%");
    QTest::newRow("49.9") << 49.9 << QColor(Qt::white) << QStringLiteral("50%");
    QTest::newRow("above 100") << 130.0 << green << QStringLiteral("130%");
    QTest::newRow("negative") << -3.0 << QColor(Qt::white) << QStringLiteral("-3%");
}

void TestProcente::ringColourAndLabel() {
    QFETCH(double, value);
    QFETCH(QColor, colour);
    QFETCH(QString, label);
    QCOMPARE(InelProcent::culoare(value), colour);
    QCOMPARE(InelProcent::text(value), label);
}

namespace {

// The ring drawn over black, as it stands on the dark plates that use it.
QImage ringOnBlack(double value) {
    InelProcent ring(value, QStringLiteral("pregătire"));
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    ring.setPalette(palette);
    ring.setAutoFillBackground(true);
    return ring.grab().toImage();
}

} // namespace

void TestProcente::ringPaintsItsColour() {
    const QColor yellow = QColor::fromRgba(0xFFF7B500);
    const QColor green = QColor::fromRgba(0xFF2FB36F);
    // The arc starts at the top and runs clockwise.
    const QImage partial = ringOnBlack(84.9);
    QCOMPARE(partial.size(), QSize(86, 86));
    QCOMPARE(partial.pixelColor(43, 4), yellow);
    QCOMPARE(partial.pixelColor(4, 43), yellow);

    const QImage third = ringOnBlack(30);
    QCOMPARE(third.pixelColor(43, 4), QColor(Qt::white));
    QVERIFY(third.pixelColor(4, 43).lightness() < 60);

    const QImage empty = ringOnBlack(-10);
    QVERIFY(empty.pixelColor(43, 4).lightness() < 60);

    const QImage full = ringOnBlack(150);
    QCOMPARE(full.pixelColor(82, 43), green);
    QCOMPARE(full.pixelColor(4, 43), green);
}

void TestProcente::explanationOpensAndCloses() {
    QWidget window;
    auto* button = new ButonExplicatie(Marime::corectitudine7, &window);
    window.show();
    QCOMPARE(button->toolTip(), QStringLiteral("Ce înseamnă „Corectitudine (ultimele 7 zile)”?"));

    QTest::mouseClick(button, Qt::LeftButton);
    ExplanationDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = window.findChild<ExplanationDialog*>()) && dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Corectitudine (ultimele 7 zile)"));
    QStringList texts;
    for (QLabel* label : dialog->findChild<QWidget*>(QStringLiteral("explicatie"))->findChildren<QLabel*>())
        texts << label->text();
    QCOMPARE(texts, QStringList({
                        QStringLiteral("Ce înseamnă"),
                        texteMarime(Marime::corectitudine7).ceInseamna,
                        QStringLiteral("Cum și de ce crește"),
                        texteMarime(Marime::corectitudine7).cumCreste,
                        QStringLiteral("Cum se calculează"),
                        texteMarime(Marime::corectitudine7).cumSeCalculeaza,
                    }));
    QVERIFY(dialog->width() <= 520);

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("amInteles")), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<ExplanationDialog*>());
}

QTEST_MAIN(TestProcente)
#include "test_procente.moc"
