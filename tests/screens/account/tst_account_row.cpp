#include "components/design/icon.h"
#include "screens/account/account_row.h"
#include "ui/theme.h"

#include <QLabel>
#include <QTest>

// A row shows the icon it is given, and none when it is given no name (the compact rows of the
// administrator's user page), never a stand-in.
class TestAccountRow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Theme::loadFonts(); }

    void showsTheIconItIsGiven_data() {
        QTest::addColumn<QString>("icon");
        QTest::newRow("lock") << QStringLiteral("lock");
        QTest::newRow("sell") << QStringLiteral("sell");
        QTest::newRow("person") << QStringLiteral("person");
    }

    void showsTheIconItIsGiven() {
        QFETCH(QString, icon);
        AccountRow row(icon, QStringLiteral("Titlu"), QStringLiteral("Subtitlu"));
        row.show();
        const QList<QImage> shown = pictures(row);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first(),
                 Icon::pixmap(icon, row.palette().color(QPalette::WindowText), 24, row.devicePixelRatioF())
                     .toImage());
    }

    void rowWithoutAnIconNameShowsNone() {
        AccountRow row(QString(), QStringLiteral("Titlu"), QStringLiteral("Subtitlu"));
        row.show();
        QVERIFY(pictures(row).isEmpty());
    }

private:
    static QList<QImage> pictures(const QWidget& row) {
        QList<QImage> out;
        for (const QLabel* label : row.findChildren<QLabel*>())
            if (label->isVisible() && !label->pixmap().isNull())
                out << label->pixmap().toImage();
        return out;
    }
};

QTEST_MAIN(TestAccountRow)
#include "tst_account_row.moc"
