#include "ui/theme.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

class TestThemeFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With the host's data folder in place, the fonts are registered from its files, and only
    // from them: a data folder holding one face yields that face alone.
    void dataFolderFilesAreRegistered() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("fonts")));
        QVERIFY(QFile::copy(QStringLiteral(ASSETS_DIR "/fonts/Barlow_700Bold.ttf"),
                            data.filePath(QStringLiteral("fonts/Barlow_700Bold.ttf"))));
        QDir::setSearchPaths(QStringLiteral("assets"), {data.path()});

        Theme::loadFonts();

        const QStringList families = QFontDatabase::families();
        QVERIFY2(families.contains(Theme::kBodyFamily), qPrintable(families.join(u", ")));
        QVERIFY(QFontDatabase::styles(Theme::kBodyFamily).contains(QStringLiteral("Bold")));
        QVERIFY(!families.contains(Theme::kHeadingFamily));
    }
};

QTEST_MAIN(TestThemeFonts)
#include "test_theme_fonts.moc"
