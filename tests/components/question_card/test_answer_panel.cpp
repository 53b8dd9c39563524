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

// What a user sees of the panel: the words of its shown labels and buttons (a tab with its state),
// the verdict colour and the anchors that lead somewhere shown.
QStringList seen(const PanouRaspuns& panel, const RepereRaspuns& anchors) {
    QStringList parts;
    for (const QLabel* l : panel.findChildren<QLabel*>())
        if (l->isVisibleTo(&panel) && !l->text().isEmpty())
            parts.append(l->objectName() + QStringLiteral(": ") + l->text());
    for (const QAbstractButton* b : panel.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&panel))
            parts.append(b->objectName() + QStringLiteral(": ") + b->text() +
                         (b->isChecked() ? QStringLiteral(" (chosen)") : QString()));
    parts.sort();
    parts.append(QStringLiteral("verdict colour: ") + panel.verdictColour().name());
    for (const auto reper : {RepereRaspuns::Reper::Explicatia, RepereRaspuns::Reper::Video}) {
        const QWidget* target = anchors.attached(reper);
        parts.append(QStringLiteral("anchor: ") + (!target                       ? QStringLiteral("none")
                                                   : target->isVisibleTo(&panel) ? target->objectName()
                                                                                 : QStringLiteral("hidden")));
    }
    parts.append(QStringLiteral("tabs: ") +
                 QString::number(panel.taburi() ? panel.taburi()->selected() : -1));
    return parts;
}

// A shown window in the "mixt" theme whose column lies in the light zone, as the pages place a
// panel; what is added to `column` takes the light tone once it is laid out there.
struct MixedThemeWindow {
    MixedThemeWindow() {
        state.tema = AppState::kTemaMixt;
        AppScope::install(&window, &state);
        auto* holder = new QWidget;
        column = new QVBoxLayout(holder);
        new ZonaAlba(holder, &window);
        window.show();
    }

    const DarkAppTheme dark;
    AppState state{std::make_unique<Api>(QStringLiteral("http://127.0.0.1:9"))};
    QWidget window;
    QVBoxLayout* column = nullptr;
};

// One content of the panel: the answer shown, or the page's hint.
struct Content {
    std::optional<RaspunsAratat> shown;
    std::optional<QString> note;
    int questionId = 0;
    bool unanswered = false;
};

} // namespace

class TestAnswerPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void tabsWhenExplanationAndVideo();
    void videoTabOnlyWithAVideo_data();
    void videoTabOnlyWithAVideo();
    void legalReferenceAlone();
    void tabsReleaseOnlyTheirOwnChooser();
    void anchorButtonSelectsVideoTabThenScrolls();
    void noAnchorButtonsWithoutContent();
    void partsTakeTheToneOfTheLightZone();
    void toneChangeOutlivesAGoneVideoHeading();
    void refilledShowsWhatANewPanelShows_data();
    void refilledShowsWhatANewPanelShows();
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

void TestAnswerPanel::videoTabOnlyWithAVideo_data() {
    QTest::addColumn<std::optional<QStringList>>("video");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("fallback");
    QTest::newRow("no list") << std::optional<QStringList>() << false << false;
    // The service sends an empty list for a question without a video.
    QTest::newRow("empty list") << std::optional(QStringList()) << false << false;
    QTest::newRow("blank reference") << std::optional(QStringList{QStringLiteral("  ")}) << false << false;
    QTest::newRow("a video") << std::optional(QStringList{kVideo}) << true << false;
    // A reference that cannot be opened now is still a video: its tab says so.
    QTest::newRow("unplayable reference")
        << std::optional(QStringList{QStringLiteral("video 12")}) << true << true;
}

// The "Video" tab, and the words that no video can be loaded, only for a question that has one.
void TestAnswerPanel::videoTabOnlyWithAVideo() {
    QFETCH(std::optional<QStringList>, video);
    QFETCH(bool, tabs);
    QFETCH(bool, fallback);
    const RaspunsAratat shown{true, QStringLiteral("A"), QStringLiteral("Pentru că..."), std::nullopt, false,
                              video};
    RepereRaspuns anchors;
    PanouRaspuns panel(shown, false, std::nullopt, nullptr, &anchors);
    QCOMPARE(panel.taburi() != nullptr, tabs);
    QCOMPARE(bool(panel.findChild<TabRaspuns*>(QStringLiteral("tabVideo"))), tabs);
    QCOMPARE(anchors.hasChooser(), tabs);
    bool fallbackShown = false;
    for (const QLabel* l : panel.findChildren<QLabel*>())
        fallbackShown = fallbackShown || l->text().startsWith(QStringLiteral("Video-ul nu se poate"));
    QCOMPARE(fallbackShown, fallback);
    // Without tabs the explanation has its own title.
    QCOMPARE(labelText(&panel, "titluPanou").isEmpty(), tabs);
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
    MixedThemeWindow mixed;
    QVBoxLayout* column = mixed.column;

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

    mixed.state.tema = AppState::kTemaIntunecat;
    mixed.state.notify();
    const TonCarte darkTone{true};
    QTRY_VERIFY(colourOf(panel, "raspunsCorect").contains(darkTone.text().name()));
    QVERIFY(colourOf(panel, "verdict").contains(darkTone.red().name()));
    QVERIFY(colourOf(anchors, "veziExplicatia").contains(darkTone.blueTint().name()));
}

// A video that cannot be played takes its heading away with it; the panel changing its tone later
// must not style the heading that has gone.
void TestAnswerPanel::toneChangeOutlivesAGoneVideoHeading() {
    MixedThemeWindow mixed;
    QVBoxLayout* column = mixed.column;

    const RaspunsAratat shown{false, QStringLiteral("B"),   std::nullopt, std::nullopt,
                              false, QStringList{QString()}};
    auto* panel = new PanouRaspuns(shown, false, std::nullopt, nullptr, nullptr);
    QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("titluPanou")));
    column->addWidget(panel);
    const auto verdictStyle = [panel] {
        return panel->findChild<QLabel*>(QStringLiteral("verdict"))->styleSheet();
    };
    QTRY_VERIFY(verdictStyle().contains(TonCarte{false}.red().name()));
}

void TestAnswerPanel::refilledShowsWhatANewPanelShows_data() {
    QTest::addColumn<Content>("first");
    QTest::addColumn<Content>("second");
    const RaspunsAratat wrong{
        false, QStringLiteral("B"), QStringLiteral("Prima explicație."), QStringLiteral("Art. 57"),
        false, std::nullopt};
    const RaspunsAratat right{true, QStringLiteral("A"), QStringLiteral("A doua explicație."), std::nullopt,
                              true, std::nullopt};
    const RaspunsAratat referenceAlone{false, QStringLiteral("C"), std::nullopt, QStringLiteral("Art. 35"),
                                       false, std::nullopt};
    RaspunsAratat withVideoList = wrong;
    withVideoList.video = QStringList{QStringLiteral("video 12")};
    RaspunsAratat withVideo = right;
    withVideo.video = QStringList{kVideo};
    const Content hint{std::nullopt, QStringLiteral("Alege varianta."), 0};
    QTest::newRow("wrong, then right") << Content{wrong, std::nullopt, 1} << Content{right, std::nullopt, 2};
    QTest::newRow("right, then wrong") << Content{right, std::nullopt, 2} << Content{wrong, std::nullopt, 1};
    QTest::newRow("answer, then hint") << Content{wrong, std::nullopt, 1} << hint;
    QTest::newRow("hint, then answer") << hint << Content{wrong, std::nullopt, 1};
    QTest::newRow("explanation, then reference alone")
        << Content{wrong, std::nullopt, 1} << Content{referenceAlone, std::nullopt, 3};
    QTest::newRow("reference alone, then explanation")
        << Content{referenceAlone, std::nullopt, 3} << Content{wrong, std::nullopt, 1};
    QTest::newRow("tabs, then none") << Content{withVideoList, std::nullopt, 1}
                                     << Content{right, std::nullopt, 2};
    QTest::newRow("none, then tabs") << Content{right, std::nullopt, 2}
                                     << Content{withVideoList, std::nullopt, 1};
    QTest::newRow("tabs with another video")
        << Content{withVideoList, std::nullopt, 1} << Content{withVideo, std::nullopt, 2};
    QTest::newRow("solution viewed, then unanswered")
        << Content{RaspunsAratat{std::nullopt, QStringLiteral("B"), std::nullopt, std::nullopt, false,
                                 std::nullopt},
                   std::nullopt, 1}
        << Content{referenceAlone, std::nullopt, 3, true};
}

// A page refills one panel from step to step: it must show what a panel made for the second
// content shows, nothing left of the first.
void TestAnswerPanel::refilledShowsWhatANewPanelShows() {
    QFETCH(Content, first);
    QFETCH(Content, second);
    Api api(QStringLiteral("http://127.0.0.1:9"));
    const auto report = [&api](const Content& content) {
        return content.shown ? ReportTarget{&api, content.questionId} : ReportTarget{};
    };
    RepereRaspuns refilledAnchors;
    PanouRaspuns refilled(first.shown, first.unanswered, first.note, nullptr, &refilledAnchors,
                          report(first));
    refilled.refill(second.shown, second.unanswered, second.note, nullptr, &refilledAnchors, report(second));
    RepereRaspuns newAnchors;
    PanouRaspuns made(second.shown, second.unanswered, second.note, nullptr, &newAnchors, report(second));
    QCOMPARE(seen(refilled, refilledAnchors), seen(made, newAnchors));
    QVERIFY(refilledAnchors.hasChooser() == newAnchors.hasChooser());
}

QTEST_MAIN(TestAnswerPanel)
#include "test_answer_panel.moc"
