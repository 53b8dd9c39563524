#include "components/design/chip.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

namespace {

// The theme's palette and style sheet on the whole application while the object lives.
struct AppTheme {
    explicit AppTheme(bool dark) {
        QApplication::setPalette(Theme::of(dark).palette());
        qApp->setStyleSheet(Theme::of(dark).styleSheet());
    }
    ~AppTheme() {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// How many pixels of the area are close to the colour.
int pixelsNear(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                ++count;
        }
    return count;
}

} // namespace

class TestChip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void themes_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // Any chip of the theme: checked, it fills with the primary colour; unchecked, it stays clear.
    void checkedChipFills_data() { themes_data(); }
    void checkedChipFills() {
        QFETCH(bool, dark);
        const AppTheme theme(dark);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        QPushButton* chips[2];
        for (const bool on : {false, true}) {
            auto* chip = new QPushButton(QStringLiteral("Capcană"), &window);
            chip->setCheckable(true);
            chip->setChecked(on);
            chip->setProperty("variant", QStringLiteral("chip"));
            row->addWidget(chip);
            chips[on] = chip;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint inside(6, chips[0]->height() / 2);
        const QColor primary = Theme::of(dark).scheme().primary;
        QCOMPARE(chips[true]->grab().toImage().pixelColor(inside).rgb(), primary.rgb());
        QVERIFY(chips[false]->grab().toImage().pixelColor(inside).rgb() != primary.rgb());
    }

    // A Chip shows a check mark in front of its words only when on, and keeps its width.
    void checkMarkOnlyWhenOn_data() { themes_data(); }
    void checkMarkOnlyWhenOn() {
        QFETCH(bool, dark);
        const AppTheme theme(dark);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* chip = new Chip(QStringLiteral("B"), false, &window);
        row->addWidget(chip);
        row->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int width = chip->sizeHint().width();
        const QColor mark = Theme::of(dark).scheme().onPrimary;
        // The mark's place: the start of the chip, before the letter.
        const QRect place(8, 4, Chip::kMarkSize + 4, chip->height() - 8);
        const QImage off = chip->grab().toImage();
        QCOMPARE(pixelsNear(off, place, off.pixelColor(place.topLeft())), place.width() * place.height());
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QVERIFY(chip->isChecked());
        QVERIFY(pixelsNear(chip->grab().toImage(), place, mark) > 10);
        QCOMPARE(chip->sizeHint().width(), width);
    }
};

QTEST_MAIN(TestChip)
#include "test_chip.moc"
