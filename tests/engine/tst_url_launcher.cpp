#include "platform/url_opener.h"
#include "velmora_url_launcher_plugin.h"

#include <QDesktopServices>
#include <QtTest>

// Stands in for the browser: Qt hands it every address opened for the schemes it is set for.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class TestUrlLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        for (const char* scheme : {"http", "https", "file", "javascript", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser_, "open");
    }

    // Declared first: QtTest runs the functions in this order, and the next one registers the plug-in.
    void nothingOpensWithoutPlugin() {
        QVERIFY(!openUrl(QUrl(QStringLiteral("https://example.com/"))));
        QVERIFY(browser_.opened.isEmpty());
    }

    void opensWebAddressesOnly_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https with Romanian query")
            << QUrl(QStringLiteral("https://example.com/căutare?q=șofer „nou”")) << true;
        QTest::newRow("http with port") << QUrl(QStringLiteral("http://127.0.0.1:8787/")) << true;
        QTest::newRow("youtube watch")
            << QUrl(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ")) << true;
        QTest::newRow("local file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("script") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("mail") << QUrl(QStringLiteral("mailto:a@example.com")) << false;
        QTest::newRow("relative") << QUrl(QStringLiteral("/api/x")) << false;
    }

    void opensWebAddressesOnly() {
        QFETCH(QUrl, url);
        QFETCH(bool, opens);
        static const bool registered = VelmoraUrlLauncherPluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_URL_LAUNCHER_PLUGIN_NAME));
        QVERIFY(registered);
        browser_.opened.clear();

        QCOMPARE(openUrl(url), opens);
        QCOMPARE(browser_.opened, opens ? QList<QUrl>{url} : QList<QUrl>{});
    }

private:
    UrlRecorder browser_;
};

QTEST_MAIN(TestUrlLauncher)
#include "tst_url_launcher.moc"
