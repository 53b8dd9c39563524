#include "components/common/content_page.h"
#include "components/common/eticheta_masurata.h"
#include "components/design/grila_butoane.h"

#include <QTest>
#include <functional>

class TestLayoutComponents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gridColumns_data();
    void gridColumns();
    void gridPlacesChildrenInRows();
    void contentColumnPadding_data();
    void contentColumnPadding();
    void measuredLabelFollowsChanges_data();
    void measuredLabelFollowsChanges();
};

void TestLayoutComponents::gridColumns_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedColumns");
    QTest::addColumn<int>("expectedChildWidth");
    QTest::newRow("3 from 640, at 639") << 3 << 640 << 639 << 2 << 313;
    QTest::newRow("3 from 640, at 640") << 3 << 640 << 640 << 3 << 205;
    QTest::newRow("4 from 900, at 899") << 4 << 900 << 899 << 2 << 443;
    QTest::newRow("4 from 900, at 1200") << 4 << 900 << 1200 << 4 << 291;
    QTest::newRow("2 from 500, narrow") << 2 << 500 << 300 << 2 << 144;
}

void TestLayoutComponents::gridColumns() {
    QFETCH(int, columns);
    QFETCH(int, minWidth);
    QFETCH(int, width);
    QFETCH(int, expectedColumns);
    QFETCH(int, expectedChildWidth);
    const int count = GrilaButoane::columnCount(width, columns, minWidth);
    QCOMPARE(count, expectedColumns);
    QCOMPARE(GrilaButoane::childWidth(width, count), expectedChildWidth);
}

void TestLayoutComponents::gridPlacesChildrenInRows() {
    GrilaButoane grid(3, 640);
    QList<QWidget*> children;
    for (int i = 0; i < 4; ++i) {
        auto* child = new QWidget;
        // The second child is taller: its row takes its height.
        child->setMinimumHeight(i == 1 ? 90 : 60);
        grid.addWidget(child);
        children.append(child);
    }

    grid.show();
    grid.resize(640, grid.heightForWidth(640));
    QCOMPARE(children[2]->geometry(), QRect(434, 0, 205, 90));
    QCOMPARE(children[3]->geometry(), QRect(0, 102, 205, 60));
    QCOMPARE(grid.heightForWidth(640), 90 + 12 + 60);

    grid.resize(639, grid.heightForWidth(639));
    QCOMPARE(children[1]->geometry(), QRect(325, 0, 313, 90));
    QCOMPARE(children[2]->geometry().topLeft(), QPoint(0, 102));
    QCOMPARE(grid.heightForWidth(639), 90 + 12 + 60);
}

void TestLayoutComponents::contentColumnPadding_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QMargins>("expected");
    // maxWidth 1000, padding 16 all round.
    QTest::newRow("narrower than the column") << 800 << QMargins(16, 16, 16, 16);
    QTest::newRow("exactly the column") << 1000 << QMargins(16, 16, 16, 16);
    QTest::newRow("wider: centred") << 1240 << QMargins(136, 16, 136, 16);
    QTest::newRow("odd excess") << 1001 << QMargins(16, 16, 17, 16);
}

void TestLayoutComponents::contentColumnPadding() {
    QFETCH(int, width);
    QFETCH(QMargins, expected);
    QCOMPARE(ContentPage::columnPadding(width, 1000, QMargins(16, 16, 16, 16)), expected);
}

using LabelChange = std::function<void(QLabel*)>;
Q_DECLARE_METATYPE(LabelChange)

void TestLayoutComponents::measuredLabelFollowsChanges_data() {
    QTest::addColumn<LabelChange>("change");
    const QString longer = QStringLiteral("Care dintre următoarele manevre este interzisă pe un pod îngust, "
                                          "când din sens opus se apropie un autovehicul?");
    QTest::newRow("longer text") << LabelChange([=](QLabel* l) { l->setText(longer); });
    QTest::newRow("larger font") << LabelChange([](QLabel* l) {
        QFont font = l->font();
        font.setPixelSize(30);
        l->setFont(font);
    });
    QTest::newRow("style sheet font") << LabelChange([](QLabel* l) {
        l->setStyleSheet(QStringLiteral("font-size: 28px;"));
        l->ensurePolished();
    });
    QTest::newRow("margins") << LabelChange([](QLabel* l) { l->setContentsMargins(0, 20, 0, 20); });
    QTest::newRow("no wrapping") << LabelChange([](QLabel* l) { l->setWordWrap(false); });
    QTest::newRow("rich text") << LabelChange([](QLabel* l) {
        l->setTextFormat(Qt::RichText);
        l->setText(QStringLiteral("<div style=\"line-height:180%\">Semnul <b>obligă</b> la oprire.</div>"));
    });
}

// After any change the label gives the heights a plain label gives, not those it remembered.
void TestLayoutComponents::measuredLabelFollowsChanges() {
    QFETCH(LabelChange, change);
    const QString text = QStringLiteral("Semnul obligă la oprire.");
    EtichetaMasurata measured(text);
    QLabel plain(text);
    plain.setWordWrap(true);
    const auto heights = [](const QLabel& label) {
        QList<int> list;
        for (int width : {60, 120, 400})
            list << label.heightForWidth(width);
        return list;
    };
    const QList<int> before = heights(measured);
    QCOMPARE(before, heights(plain));
    change(&measured);
    change(&plain);
    QVERIFY(heights(plain) != before);
    QCOMPARE(heights(measured), heights(plain));
}

QTEST_MAIN(TestLayoutComponents)
#include "test_layout_components.moc"
