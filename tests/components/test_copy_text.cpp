#include "components/common/copy_text.h"
#include "ui/notices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

class TestCopyText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesAndConfirms();
    void refusalGivesTheFixedNotice();
};

void TestCopyText::copiesAndConfirms() {
    QWidget window;
    auto* notices = new Notices(&window);
    auto* page = new QWidget(&window);
    window.show();

    copyText(page, QStringLiteral("ABCD-1234"), QStringLiteral("Codurile au fost copiate."));

    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABCD-1234"));
    QCOMPARE(notices->text(), QStringLiteral("Codurile au fost copiate."));
}

void TestCopyText::refusalGivesTheFixedNotice() {
    QWidget window;
    auto* notices = new Notices(&window);
    window.show();
    const auto refuse = [](const QString&) { return false; };

    copyText(&window, QStringLiteral("secret"), QStringLiteral("Copiat."), refuse);

    QCOMPARE(notices->text(),
             QStringLiteral("Browserul nu permite copierea automată: selectează textul și copiază-l."));
}

QTEST_MAIN(TestCopyText)
#include "test_copy_text.moc"
