#include "components/design/switch.h"
#include "ui/theme.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A switch in a shown window of the theme, with the focus elsewhere.
struct Shown {
    explicit Shown(bool dark, bool on = false) {
        window.setPalette(Theme::of(dark).palette());
        auto* column = new QVBoxLayout(&window);
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(other);
        toggle = new Switch(QStringLiteral("Notificare"), &window);
        toggle->setChecked(on);
        column->addWidget(toggle);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window was not shown");
        other->setFocus();
    }
    QRgb pixel(QPoint at) const { return toggle->grab().toImage().pixelColor(at).rgb(); }

    QWidget window;
    QWidget* other;
    Switch* toggle;
};

// Inside the track, away from the thumb on either side, and on the focus ring above the track.
constexpr QPoint kTrackLeft(14, 24);
constexpr QPoint kTrackRight(46, 24);
constexpr QPoint kRing(30, 1);

} // namespace

class TestSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spaceAndClickToggle() {
        Shown shown(false);
        Switch* toggle = shown.toggle;
        QSignalSpy toggled(toggle, &Switch::toggled);
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Notificare"));

        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        QVERIFY(toggle->isChecked());
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(!toggle->isChecked());
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(toggle->isChecked());
        QCOMPARE(toggled.count(), 3);
    }

    void disabledIgnoresClicksAndKeys() {
        Shown shown(false, true);
        Switch* toggle = shown.toggle;
        const QRgb enabledTrack = shown.pixel(kTrackLeft);
        toggle->setEnabled(false);
        QSignalSpy toggled(toggle, &Switch::toggled);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(toggle->isChecked());
        QCOMPARE(toggled.count(), 0);
        // It looks disabled: the track loses the primary colour.
        QVERIFY(shown.pixel(kTrackLeft) != enabledTrack);
    }

    void thumbStartsAtTheLoadedSide() {
        for (const bool on : {false, true}) {
            Shown shown(false, on);
            QCOMPARE(shown.toggle->thumbPosition(), on ? 1.0 : 0.0);
        }
    }

    void coloursComeFromTheTheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void coloursComeFromTheTheme() {
        QFETCH(bool, dark);
        const ColorScheme& scheme = Theme::of(dark).scheme();
        Shown on(dark, true);
        QCOMPARE(on.pixel(kTrackLeft), scheme.primary.rgb());
        Shown off(dark, false);
        QCOMPARE(off.pixel(kTrackRight), scheme.surfaceContainerHighest.rgb());
        // The focus ring shows only with the focus.
        QVERIFY(off.pixel(kRing) != scheme.primary.rgb());
        off.toggle->setFocus(Qt::TabFocusReason);
        QCOMPARE(off.pixel(kRing), scheme.primary.rgb());
    }
};

QTEST_MAIN(TestSwitch)
#include "test_switch.moc"
