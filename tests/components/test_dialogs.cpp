#include "components/common/ask_text_dialog.h"
#include "components/common/confirm_dialog.h"
#include "components/common/dialogs.h"
#include "user_input.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

template <class T> QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T>* out) {
    *out = co_await std::move(task);
}

// How a test closes the dialog.
enum class Close { Confirm, Cancel, Escape, WindowClose, Enter, ClickBeside };

void close(QDialog* dialog, Close how) {
    switch (how) {
    case Close::Confirm:
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(dialog->objectName() == QLatin1String("askTextDialog")
                                                ? QStringLiteral("ok")
                                                : QStringLiteral("confirm")),
            Qt::LeftButton);
        break;
    case Close::Cancel:
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
        break;
    case Close::Escape:
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        break;
    case Close::WindowClose:
        dialog->close();
        break;
    case Close::Enter:
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        break;
    case Close::ClickBeside:
        clickBeside(dialog);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Close)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void confirmAnswers_data();
    void confirmAnswers();
    void askTextAnswers_data();
    void askTextAnswers();

private:
    QWidget* window_ = nullptr;
};

void TestDialogs::init() {
    window_ = new QWidget;
    window_->resize(600, 500);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestDialogs::cleanup() {
    delete window_;
}

void TestDialogs::confirmAnswers_data() {
    QTest::addColumn<Close>("how");
    QTest::addColumn<bool>("expected");
    QTest::newRow("confirm button") << Close::Confirm << true;
    QTest::newRow("cancel button") << Close::Cancel << false;
    QTest::newRow("escape") << Close::Escape << false;
    QTest::newRow("window closed") << Close::WindowClose << false;
    QTest::newRow("click beside") << Close::ClickBeside << false;
}

void TestDialogs::confirmAnswers() {
    QFETCH(Close, how);
    QFETCH(bool, expected);
    std::optional<bool> answer;
    keep(confirm(window_, QStringLiteral("Ștergi contul?"), QStringLiteral("Datele se pierd."),
                 QStringLiteral("Șterge")),
         &answer);
    auto* dialog = window_->findChild<ConfirmDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogText"))->text(),
             QStringLiteral("Datele se pierd."));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("cancel"))->text(), QStringLiteral("Renunță"));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("confirm"))->text(), QStringLiteral("Șterge"));
    QVERIFY(!answer);
    // A click inside the box, on its title, leaves it open.
    auto* title = dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"));
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, title->mapTo(dialog, QPoint(4, 4)));
    QTest::qWait(50);
    QVERIFY(!answer);
    QVERIFY(dialog->isVisible());

    close(dialog, how);
    QTRY_VERIFY(answer);
    QCOMPARE(*answer, expected);
}

void TestDialogs::askTextAnswers_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("obscure");
    QTest::addColumn<Close>("how");
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> none;
    QTest::newRow("ok gives the text") << QString() << QStringLiteral("abc") << false << Close::Confirm
                                       << std::optional(QStringLiteral("abc"));
    QTest::newRow("enter gives the untrimmed text") << QString() << QStringLiteral("   ") << false
                                                    << Close::Enter << std::optional(QStringLiteral("   "));
    QTest::newRow("initial text kept") << QStringLiteral("nume") << QStringLiteral(" nou") << true
                                       << Close::Confirm << std::optional(QStringLiteral("nume nou"));
    QTest::newRow("cancel gives none")
        << QStringLiteral("nume") << QStringLiteral("x") << false << Close::Cancel << none;
    QTest::newRow("escape gives none") << QString() << QStringLiteral("x") << true << Close::Escape << none;
    QTest::newRow("click beside gives none")
        << QStringLiteral("nume") << QStringLiteral("x") << false << Close::ClickBeside << none;
}

void TestDialogs::askTextAnswers() {
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(bool, obscure);
    QFETCH(Close, how);
    QFETCH(std::optional<QString>, expected);
    std::optional<std::optional<QString>> answer;
    keep(askText(window_, QStringLiteral("Cod"), QStringLiteral("Codul din aplicație"),
                 {.hint = QStringLiteral("Introdu codul."), .initial = initial, .obscure = obscure}),
         &answer);
    auto* dialog = window_->findChild<AskTextDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("field"));
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->echoMode(), obscure ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(field->text(), initial);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogHint"))->text(),
             QStringLiteral("Introdu codul."));

    field->end(false);
    QTest::keyClicks(field, typed);
    close(dialog, how);
    QTRY_VERIFY(answer);
    QCOMPARE(*answer, expected);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
