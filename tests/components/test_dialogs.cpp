#include "components/common/ask_text_dialog.h"
#include "components/common/confirm_dialog.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "ui/notices.h"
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
    void theCoverDimsTheWindowByItself();
    void aNoticeShowsAboveTheCover();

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

namespace {

// The open confirmation of a window, once shown.
ConfirmDialog* openConfirmation(QWidget* window) {
    static std::optional<bool> answer;
    keep(confirm(window, QStringLiteral("Ieși?"), QStringLiteral("Testul se oprește."),
                 QStringLiteral("Ieși")),
         &answer);
    auto* dialog = window->findChild<ConfirmDialog*>();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

// Within 3 of each channel, and opaque.
bool near(QColor a, QColor b) {
    return a.alpha() == 255 && qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
           qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

// Without a compositor a translucent window is drawn black: the cover paints the window under it
// itself, darkened.
void TestDialogs::theCoverDimsTheWindowByItself() {
    const QColor red(200, 40, 40);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, red);
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
    ConfirmDialog* dialog = openConfirmation(window_);
    QVERIFY(dialog);
    const QColor beside = dialog->grab().toImage().pixelColor(4, 4);
    // Black at 54 % over red.
    const QColor dimmed(qRound(red.red() * 117 / 255.0), qRound(red.green() * 117 / 255.0),
                        qRound(red.blue() * 117 / 255.0));
    QVERIFY2(near(beside, dimmed), qPrintable(beside.name(QColor::HexArgb)));
    close(dialog, Close::Cancel);
}

// A notice of the window, shown while its dialog is open, is drawn on top of the dialog's cover.
void TestDialogs::aNoticeShowsAboveTheCover() {
    auto* notices = new Notices(window_);
    const QColor green(20, 200, 20);
    notices->setStyleSheet(QStringLiteral("#notice { background: %1; }").arg(green.name()));
    ConfirmDialog* dialog = openConfirmation(window_);
    QVERIFY(dialog);
    showInfo(window_, QStringLiteral("Salvat."));
    QCOMPARE(notices->text(), QStringLiteral("Salvat."));
    // A point of the notice's own background, left of its text.
    const QPoint spot = notices->mapToGlobal(QPoint(4, notices->height() / 2));
    QVERIFY(dialog->geometry().contains(spot));
    const QColor shown = dialog->grab().toImage().pixelColor(dialog->mapFromGlobal(spot));
    QVERIFY2(near(shown, green), qPrintable(shown.name(QColor::HexArgb)));
    // The notice stays with the window once the dialog has closed.
    close(dialog, Close::Cancel);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(notices->text(), QStringLiteral("Salvat."));
    QCOMPARE(notices->window(), window_);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
