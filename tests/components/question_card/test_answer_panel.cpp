#include "api/api.h"
#include "components/question_card/butoane_repere.h"
#include "components/question_card/panou_raspuns.h"
#include "components/question_card/repere_raspuns.h"
#include "components/question_card/tab_raspuns.h"
#include "components/question_card/taburi_raspuns.h"
#include "components/test_layout/zona_alba.h"
#include "components/video_youtube/video_grila.h"
#include "dark_app_theme.h"
#include "shell/velmora_app.h"
#include "state/app_scope.h"
#include "state/app_state.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kVideo = QStringLiteral("https://youtu.be/XXXXXXXXXXX");

QString labelText(const QWidget* root, const char* name) {
    const auto* l = root->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}

} // namespace

class TestAnswerPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void tabsWhenExplanationAndVideo();
    void legalReferenceAlone();
    void tabsReleaseOnlyTheirOwnChooser();
    void anchorButtonSelectsVideoTabThenScrolls();
    void noAnchorButtonsWithoutContent();
    void partsTakeTheToneOfTheLightZone();
};

void TestAnswerPanel::verdict_data() {
    QTest::addColumn<bool>("unanswered");
    QTest::addColumn<std::optional<bool>>("correct");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("correctLine");
    QTest::addColumn<bool>("green");
    QTest::newRow("unanswered, B") << true << std::optional<bool>() << "Fără răspuns"
                                   << "Răspunsul corect: <b>B</b>" << false;
    QTest::newRow("right") << false << std::optional(true) << "Corect!" << QString() << true;
    QTest::newRow("wrong") << false << std::optional(false) << "Greșit"
                           << "Răspunsul corect: <b>B</b>" << false;
    QTest::newRow("solution only viewed")
        << false << std::optional<bool>() << QString() << QString() << false;
}

void TestAnswerPanel::verdict() {
    QFETCH(bool, unanswered);
    QFETCH(std::optional<bool>, correct);
    QFETCH(QString, word);
    QFETCH(QString, correctLine);
    QFETCH(bool, green);
    RaspunsAratat shown{correct, QStringLiteral("B"), std::nullopt, std::nullopt, false, std::nullopt};
    PanouRaspuns panel(shown, unanswered, std::nullopt, nullptr, nullptr);
    QCOMPARE(labelText(&panel, "verdict"), word);
    if (!word.isEmpty())
        QCOMPARE(panel.verdictColour(), green ? QColor(0xFF0A7A3D) : QColor(0xFFC4141F));
    else
        QVERIFY(!panel.verdictColour().isValid());
    QCOMPARE(labelText(&panel, "raspunsCorect"), correctLine);
}

void TestAnswerPanel::tabsWhenExplanationAndVideo() {
    RepereRaspuns anchors;
    const RaspunsAratat shown{true, QStringLiteral("AC"), QStringLiteral("Pentru că..."), std::nullopt,
                              true, QStringList{kVideo}};
    {
        PanouRaspuns panel(shown, false, std::nullopt, nullptr, &anchors);
        QVERIFY(panel.taburi());
        QCOMPARE(panel.taburi()->selected(), 0);
        QVERIFY(panel.findChild<TabRaspuns*>(QStringLiteral("tabExplicatie"))->selected());
        QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("notaInvatata"))->text().isEmpty());
        QVERIFY(anchors.hasChooser());
    }
    QVERIFY(!anchors.hasChooser());
    auto* tile = new VideoGrila({kVideo}, {}, nullptr, nullptr);
    RaspunsAratat withoutOwnVideo = shown;
    withoutOwnVideo.video.reset();
    PanouRaspuns panel(withoutOwnVideo, false, std::nullopt, tile, &anchors);
    QVERIFY(panel.taburi());
    QCOMPARE(panel.taburi()->selected(), 1);
    QCOMPARE(tile->parentWidget()->parentWidget(), panel.taburi()->parentWidget());
}

void TestAnswerPanel::legalReferenceAlone() {
    const RaspunsAratat shown{false,        QStringLiteral("A"),
                              std::nullopt, QStringLiteral("OUG 195/2002, art. 35"),
                              false,        std::nullopt};
    PanouRaspuns panel(shown, false, QStringLiteral("Alege varianta"), nullptr, nullptr);
    QVERIFY(!panel.taburi());
    QCOMPARE(labelText(&panel, "referintaLegala"), QStringLiteral("OUG 195/2002, art. 35"));
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("titluPanou")));
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("notaPanou"))
                ->text()
                .contains(QStringLiteral("Alege varianta")));
}

void TestAnswerPanel::tabsReleaseOnlyTheirOwnChooser() {
    RepereRaspuns anchors;
    auto* first = new TaburiRaspuns(&anchors, new QLabel, new QLabel, false);
    auto* second = new TaburiRaspuns(&anchors, new QLabel, new QLabel, false);
    delete first; // the chooser belongs to the second tabs now
    QVERIFY(anchors.hasChooser());
    anchors.arata(RepereRaspuns::Reper::Video);
    QCOMPARE(second->selected(), 1);

    RepereRaspuns other;
    second->setAnchors(&other);
    QVERIFY(!anchors.hasChooser());
    QVERIFY(other.hasChooser());
    delete second;
    QVERIFY(!other.hasChooser());
}

void TestAnswerPanel::anchorButtonSelectsVideoTabThenScrolls() {
    RepereRaspuns anchors;
    QScrollArea page;
    page.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* buttons = new ButoaneRepere(&anchors, true, true);
    column->addWidget(buttons);
    auto* spacer = new QWidget;
    spacer->setFixedHeight(1500);
    column->addWidget(spacer);
    const RaspunsAratat shown{false, QStringLiteral("B"), QStringLiteral("Explicația lungă"), std::nullopt,
                              false, QStringList{kVideo}};
    auto* panel = new PanouRaspuns(shown, false, std::nullopt, nullptr, &anchors);
    column->addWidget(panel);
    column->addSpacing(1500);
    page.setWidget(content);
    page.resize(600, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(panel->taburi()->selected(), 0);

    QTest::mouseClick(buttons->findChild<QToolButton*>(QStringLiteral("veziVideo")), Qt::LeftButton);
    QCOMPARE(panel->taburi()->selected(), 1); // chosen at once, before the scroll
    QScrollBar* bar = page.verticalScrollBar();
    QTRY_VERIFY(bar->findChild<QPropertyAnimation*>());
    QCOMPARE(bar->findChild<QPropertyAnimation*>()->duration(), 450);
    QWidget* video = anchors.attached(RepereRaspuns::Reper::Video);
    QVERIFY(video && video->isVisible());
    const int goal = video->mapTo(content, QPoint(0, 0)).y();
    QVERIFY(goal > 1500);
    QTRY_COMPARE(bar->value(), goal);
}

void TestAnswerPanel::noAnchorButtonsWithoutContent() {
    const auto shownTips = [](const ButoaneRepere& row) {
        QStringList tips;
        for (const QToolButton* button : row.findChildren<QToolButton*>())
            if (button->isVisibleTo(&row))
                tips.append(button->toolTip());
        return tips;
    };
    RepereRaspuns anchors;
    ButoaneRepere none(&anchors, false, false);
    QVERIFY(shownTips(none).isEmpty());
    ButoaneRepere row(&anchors, true, false);
    QCOMPARE(shownTips(row), QStringList{QStringLiteral("Vezi explicația")});
    // A page keeping its action row shows the buttons of the next answer.
    row.setShown(false, true);
    QCOMPARE(shownTips(row), QStringList{QStringLiteral("Vezi video-ul")});
    row.setShown(false, false);
    QVERIFY(shownTips(row).isEmpty());
}

// Built before it is placed, as the pages build it: in the "mixt" theme the panel and the card's
// anchor buttons take the light tone once they are in the light zone, and the dark one again
// when the zone goes away.
void TestAnswerPanel::partsTakeTheToneOfTheLightZone() {
    const DarkAppTheme dark;
    AppState state(std::make_unique<Api>(QStringLiteral("http://127.0.0.1:9")));
    state.tema = AppState::kTemaMixt;
    QWidget window;
    AppScope::install(&window, &state);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    new ZonaAlba(holder, &window);
    window.show();

    RaspunsAratat shown{
        false, QStringLiteral("B"), QStringLiteral("Semnul obligă la oprire."), QStringLiteral("Art. 57"),
        false, std::nullopt};
    auto* panel = new PanouRaspuns(shown, false, QStringLiteral("Notă"), nullptr, nullptr);
    auto* anchors = new ButoaneRepere(nullptr, true, false);
    const auto colourOf = [](const QWidget* root, const char* name) {
        return root->findChild<QWidget*>(QString::fromLatin1(name))->styleSheet();
    };
    QVERIFY(colourOf(panel, "raspunsCorect").contains(TonCarte{true}.text().name()));
    column->addWidget(panel);
    column->addWidget(anchors);

    const TonCarte light{false};
    QTRY_VERIFY(colourOf(panel, "raspunsCorect").contains(light.text().name()));
    QVERIFY(colourOf(panel, "explicatie").contains(light.muted().name()));
    QVERIFY(colourOf(panel, "referintaLegala").contains(light.muted().name()));
    QVERIFY(colourOf(panel, "notaPanou").contains(light.muted().name()));
    QVERIFY(colourOf(panel, "verdict").contains(light.red().name()));
    QVERIFY(colourOf(anchors, "veziExplicatia").contains(light.blueTint().name()));

    state.tema = AppState::kTemaIntunecat;
    state.notify();
    const TonCarte darkTone{true};
    QTRY_VERIFY(colourOf(panel, "raspunsCorect").contains(darkTone.text().name()));
    QVERIFY(colourOf(panel, "verdict").contains(darkTone.red().name()));
    QVERIFY(colourOf(anchors, "veziExplicatia").contains(darkTone.blueTint().name()));
}

QTEST_MAIN(TestAnswerPanel)
#include "test_answer_panel.moc"
