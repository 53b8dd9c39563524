#include "components/question_card/carte_intrebare.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/fara_inaltime_fireasca.h"
#include "components/question_card/litere.h"
#include "components/question_card/poza_intinsa.h"
#include "components/question_card/poza_marita.h"
#include "components/question_card/question_card.h"
#include "components/question_card/varianta.h"
#include "user_input.h"

#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

namespace {

QuestionView question(bool withPicture) {
    QJsonObject data{
        {QStringLiteral("id"), 7},
        {QStringLiteral("text"), QStringLiteral("Ce semnifică indicatorul?")},
        {QStringLiteral("options"), QJsonObject{{QStringLiteral("A"), QStringLiteral("Stop")},
                                                {QStringLiteral("B"), QStringLiteral("Cedează")},
                                                {QStringLiteral("C"), QStringLiteral("Ocolire")}}}};
    if (withPicture)
        data.insert(QStringLiteral("imageUrl"), QStringLiteral("/img/lipsa.png"));
    return QuestionView(data);
}

// A question with the given options (letter → text) and an optional picture.
QuestionView question(int id, const QMap<QString, QString>& options, bool withPicture) {
    QJsonObject choices;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        choices.insert(it.key(), it.value());
    QJsonObject data{{QStringLiteral("id"), id},
                     {QStringLiteral("text"), QStringLiteral("Întrebarea %1").arg(id)},
                     {QStringLiteral("options"), choices}};
    if (withPicture)
        data.insert(QStringLiteral("imageUrl"), QStringLiteral("/img/%1.png").arg(id));
    return QuestionView(data);
}

// What a user sees of a card: heading, tag, picture, text and each variant with its state.
QStringList seen(CarteIntrebare* card) {
    QStringList parts{card->headingRow()->findChild<QLabel*>(QStringLiteral("titluCarte"))->text()};
    for (auto* tag : card->findChildren<QLabel*>(QStringLiteral("etichetaCarte")))
        parts << QStringLiteral("tag ") + tag->text();
    parts << QStringLiteral("picture %1 first %2")
                 .arg(card->card()->poza() != nullptr)
                 .arg(card->card()->pictureFirst());
    parts << card->card()->findChild<QLabel*>(QStringLiteral("textIntrebare"))->text();
    for (Varianta* v : card->card()->variante())
        parts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(v->objectName(), v->accessibleName(), v->text())
                     .arg(int(v->stare()))
                     .arg(v->isEnabled());
    return parts;
}

QSet<QString> letters(const QString& text) {
    return literele(text);
}

// The four painted colours; the verdict icon shows the new state's at once.
QList<QColor> painted(const Varianta::Culori& c) {
    return {c.border, c.background, c.letterBox, c.letter};
}

// Part of the way from `start` to `end`: every colour within their range, one strictly between.
bool partWay(const Varianta::Culori& shown, const Varianta::Culori& start, const Varianta::Culori& end) {
    bool between = false;
    const auto check = [&](const QColor& c, const QColor& a, const QColor& b) {
        const auto within = [](int x, int p, int q) { return std::min(p, q) <= x && x <= std::max(p, q); };
        if (!within(c.red(), a.red(), b.red()) || !within(c.green(), a.green(), b.green()) ||
            !within(c.blue(), a.blue(), b.blue()))
            return false;
        between = between || (c != a && c != b);
        return true;
    };
    return check(shown.border, start.border, end.border) &&
           check(shown.background, start.background, end.background) &&
           check(shown.letterBox, start.letterBox, end.letterBox) &&
           check(shown.letter, start.letter, end.letter) && between;
}

} // namespace

using Stare = Varianta::Stare;
Q_DECLARE_METATYPE(std::optional<bool>)

class TestQuestionCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void letterHelpers();
    void narrowThreshold_data();
    void narrowThreshold();
    void variantState_data();
    void variantState();
    void variantColours();
    void cardVerdicts_data();
    void cardVerdicts();
    void readOnlyCardIgnoresClicksAndHover();
    void clickReportsLetter();
    void stretchedPictureSize_data();
    void stretchedPictureSize();
    void stretchedPictureLearnsRatio();
    void noNaturalHeightWhileActive();
    void pictureFollowsImageFirstScope();
    void reusedCardMatchesAFreshOne_data();
    void reusedCardMatchesAFreshOne();
    void colourChangesAnimate_data();
    void colourChangesAnimate();
};

void TestQuestionCard::letterHelpers() {
    QCOMPARE(virgule(QStringLiteral("ABC")), QStringLiteral("A, B, C"));
    QCOMPARE(virgule(QString()), QString());
    QCOMPARE(literele(std::nullopt), QSet<QString>());
    QCOMPARE(literele(QStringLiteral("AC")), (QSet<QString>{QStringLiteral("A"), QStringLiteral("C")}));
    QCOMPARE(litereTrimise({QStringLiteral("C"), QStringLiteral("A")}), QStringLiteral("AC"));
    QCOMPARE(litereTrimise({}), QString());
}

void TestQuestionCard::narrowThreshold_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("979 is narrow") << 979 << true;
    QTest::newRow("980 is wide") << 980 << false;
    QTest::newRow("1400 is wide") << 1400 << false;
}

void TestQuestionCard::narrowThreshold() {
    QFETCH(int, width);
    QFETCH(bool, narrow);
    QWidget window;
    auto* child = new QWidget(&window);
    QVERIFY(!ecranIngust(child)); // never sized: unknown counts as wide
    window.resize(width, 700);
    QCOMPARE(ecranIngust(child), narrow);
}

void TestQuestionCard::variantState_data() {
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<std::optional<bool>>("verdict");
    QTest::addColumn<Stare>("expected");
    QTest::newRow("verdict true wins over everything")
        << false << false << false << std::optional(true) << Stare::Corecta;
    QTest::newRow("verdict true, selected") << true << true << true << std::optional(true) << Stare::Corecta;
    QTest::newRow("verdict false") << true << false << false << std::optional(false) << Stare::Gresita;
    QTest::newRow("selected") << true << true << true << std::optional<bool>() << Stare::Selectata;
    QTest::newRow("selected, read-only")
        << true << false << false << std::optional<bool>() << Stare::Selectata;
    QTest::newRow("hovered") << false << true << true << std::optional<bool>() << Stare::Hover;
    QTest::newRow("hovered but read-only") << false << false << true << std::optional<bool>() << Stare::Idle;
    QTest::newRow("idle") << false << true << false << std::optional<bool>() << Stare::Idle;
}

void TestQuestionCard::variantState() {
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(bool, hovered);
    QFETCH(std::optional<bool>, verdict);
    QFETCH(Stare, expected);
    QCOMPARE(Varianta::stare(selected, enabled, hovered, verdict), expected);
}

void TestQuestionCard::variantColours() {
    struct Row {
        Stare stare;
        bool dark;
        QRgb border, background, letterBox, letter;
        const char* icon;
    };
    // Green at 10 % and red at 9 % over white and over 0xFF12161C.
    const Row rows[] = {
        {Stare::Corecta, false, 0xFF0A7A3D, 0xFFE7F2EC, 0xFF0A7A3D, 0xFFFFFFFF, "check_circle"},
        {Stare::Corecta, true, 0xFF3FAE6E, 0xFF172524, 0xFF3FAE6E, 0xFFFFFFFF, "check_circle"},
        {Stare::Gresita, false, 0xFFC4141F, 0xFFFAEAEB, 0xFFC4141F, 0xFFFFFFFF, "cancel"},
        {Stare::Gresita, true, 0xFFE5534B, 0xFF251B20, 0xFFE5534B, 0xFFFFFFFF, "cancel"},
        {Stare::Selectata, false, 0xFF0A56A3, 0xFFE7EFFA, 0xFF0A56A3, 0xFFFFFFFF, ""},
        {Stare::Selectata, true, 0xFF2F78C8, 0xFF1B2840, 0xFF2F78C8, 0xFFFFFFFF, ""},
        {Stare::Hover, false, 0xFF0A56A3, 0xFFE7EFFA, 0xFFF1F3F6, 0xFF1B2029, ""},
        {Stare::Hover, true, 0xFF2F78C8, 0xFF1B2840, 0xFF181D25, 0xFFE8ECF2, ""},
        {Stare::Idle, false, 0xFFDDE2E9, 0xFFFFFFFF, 0xFFF1F3F6, 0xFF1B2029, ""},
        {Stare::Idle, true, 0xFF2B323D, 0xFF12161C, 0xFF181D25, 0xFFE8ECF2, ""},
    };
    for (const Row& row : rows) {
        const Varianta::Culori c = Varianta::culori(row.stare, TonCarte{row.dark});
        const QByteArray where = QByteArray::number(int(row.stare)) + (row.dark ? " dark" : " light");
        QVERIFY2(c.border.rgba() == row.border, where);
        QVERIFY2(c.background.rgba() == row.background,
                 where + " background " + c.background.name().toLatin1());
        QVERIFY2(c.letterBox.rgba() == row.letterBox, where);
        QVERIFY2(c.letter.rgba() == row.letter, where);
        QVERIFY2(c.icon == QLatin1String(row.icon), where);
    }
}

void TestQuestionCard::cardVerdicts_data() {
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QList<Stare>>("expected");
    QTest::newRow("AC, chose A and B") << "AC"
                                       << "AB" << QList{Stare::Corecta, Stare::Gresita, Stare::Corecta};
    QTest::newRow("B, nothing chosen") << "B"
                                       << "" << QList{Stare::Idle, Stare::Corecta, Stare::Idle};
    QTest::newRow("no answers yet") << QString() << "C" << QList{Stare::Idle, Stare::Idle, Stare::Selectata};
}

void TestQuestionCard::cardVerdicts() {
    QFETCH(QString, correct);
    QFETCH(QString, selected);
    QFETCH(QList<Stare>, expected);
    QuestionCard card(question(false), letters(selected), {},
                      correct.isNull() ? std::nullopt : std::optional(correct), 560, nullptr, false);
    QCOMPARE(card.variante().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(card.variante()[i]->stare(), expected[i]);
}

void TestQuestionCard::readOnlyCardIgnoresClicksAndHover() {
    QWidget window;
    window.resize(1200, 800);
    auto* card = new QuestionCard(question(false), {}, {}, std::nullopt, 560, nullptr, false, &window);
    card->resize(800, 600);
    window.show();
    Varianta* a = card->variante().first();
    QVERIFY(!a->isEnabled());
    QCOMPARE(a->cursor().shape(), Qt::ArrowCursor);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(a, &enter);
    QCOMPARE(a->stare(), Stare::Idle);
    QTest::mouseClick(a, Qt::LeftButton);
    QCOMPARE(a->stare(), Stare::Idle);
}

void TestQuestionCard::clickReportsLetter() {
    QWidget window;
    window.resize(1200, 800);
    QStringList chosen;
    auto* card = new QuestionCard(
        question(false), {}, [&](const QString& letter) { chosen << letter; }, std::nullopt, 560, nullptr,
        false, &window);
    card->resize(800, 600);
    window.show();
    Varianta* b = card->variante()[1];
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &enter);
    QCOMPARE(b->stare(), Stare::Hover);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(chosen, QStringList{QStringLiteral("B")});
    // The page answers by updating the card in place: B is now selected.
    card->setAnswerState({QStringLiteral("B")}, {}, std::nullopt);
    QCOMPARE(b->stare(), Stare::Selectata);
    QVERIFY(b->isChecked());
    QVERIFY(!b->isEnabled());
}

void TestQuestionCard::stretchedPictureSize_data() {
    const qreal inf = std::numeric_limits<qreal>::infinity();
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("raport");
    QTest::addColumn<QSizeF>("expected"); // invalid: fitted instead
    QTest::newRow("wide low space, capped at twice") << 1000.0 << 300.0 << 4.0 / 3 << QSizeF(800, 300);
    QTest::newRow("square space") << 300.0 << 300.0 << 4.0 / 3 << QSizeF(300, 225);
    QTest::newRow("width exactly h*r") << 400.0 << 300.0 << 4.0 / 3 << QSizeF(400, 300);
    QTest::newRow("slightly wider, not capped") << 500.0 << 300.0 << 4.0 / 3 << QSizeF(500, 300);
    QTest::newRow("no height") << 500.0 << 0.0 << 4.0 / 3 << QSizeF();
    QTest::newRow("unbounded height") << 500.0 << inf << 4.0 / 3 << QSizeF();
    QTest::newRow("unbounded width") << inf << 300.0 << 4.0 / 3 << QSizeF();
}

void TestQuestionCard::stretchedPictureSize() {
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(qreal, raport);
    QFETCH(QSizeF, expected);
    const std::optional<QSizeF> size = PozaIntinsa::dimensiune(width, height, raport);
    QCOMPARE(size.has_value(), expected.isValid());
    if (size) {
        QCOMPARE(size->width(), expected.width());
        QCOMPARE(size->height(), expected.height());
    }
}

void TestQuestionCard::stretchedPictureLearnsRatio() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lata.png"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));

    PozaIntinsa wide(QUrl::fromLocalFile(path), 560);
    QTRY_VERIFY(wide.loaded());
    QCOMPARE(wide.raport(), 2.0);
    wide.resize(1000, 300);
    QCOMPARE(wide.heightForWidth(1000), 500);

    PozaIntinsa missing(QUrl::fromLocalFile(dir.filePath(QStringLiteral("nu-exista.png"))), 560);
    QTRY_VERIFY(missing.failed());
    QCOMPARE(missing.raport(), 4.0 / 3);
}

void TestQuestionCard::noNaturalHeightWhileActive() {
    auto* label = new QLabel(QStringLiteral("un rând de text"));
    label->setMinimumHeight(50);
    FaraInaltimeFireasca proxy(true, label);
    QCOMPARE(proxy.sizeHint().height(), 0);
    QCOMPARE(proxy.minimumSizeHint().height(), 0);
    QCOMPARE(proxy.heightForWidth(300), 0);
    proxy.resize(300, 120);
    proxy.show();
    QCOMPARE(label->size(), QSize(300, 120)); // still laid out normally
    proxy.setActiv(false);
    QCOMPARE(proxy.sizeHint(), label->sizeHint());
    QCOMPARE(proxy.minimumSizeHint().height(), label->minimumSizeHint().height());
}

void TestQuestionCard::pictureFollowsImageFirstScope() {
    QWidget window;
    window.resize(1200, 900);
    auto* holder = new QWidget(&window);
    auto* scope = new PozaMarita(holder);
    auto* carte = new CarteIntrebare(QStringLiteral("Întrebarea 1 din 26"), QStringLiteral("Categoria B"),
                                     std::nullopt, question(true), {}, {}, std::nullopt, nullptr, holder);
    carte->resize(800, 800);
    window.show();
    QuestionCard* card = carte->card();
    const auto pictureAboveText = [card] {
        card->layout()->activate();
        return card->poza()->parentWidget()->y() <
               card->findChild<QLabel*>(QStringLiteral("textIntrebare"))->y();
    };
    QVERIFY(!pictureAboveText());
    QVERIFY(carte->headingRow()->isVisible());
    QVERIFY(card->hint()->isVisible());

    scope->setFlags({true, true});
    QVERIFY(card->pictureFirst());
    QVERIFY(pictureAboveText());
    QVERIFY(!carte->headingRow()->isVisible());
    QVERIFY(!card->hint()->isVisible());
    QVERIFY(qobject_cast<PozaIntinsa*>(card->poza()));

    // Without a scope (as the video sets use the plain card): text, picture, variants, hint.
    auto* plain = new QuestionCard(question(true), {}, {}, std::nullopt, 240, nullptr, false, &window);
    plain->show();
    QVERIFY(!plain->pictureFirst());
    QVERIFY(plain->hint()->isVisible());
    QVERIFY(!qobject_cast<PozaIntinsa*>(plain->poza()));
}

using Options = QMap<QString, QString>;
Q_DECLARE_METATYPE(Options)

void TestQuestionCard::reusedCardMatchesAFreshOne_data() {
    QTest::addColumn<Options>("before");
    QTest::addColumn<bool>("beforePicture");
    QTest::addColumn<Options>("after");
    QTest::addColumn<bool>("afterPicture");
    QTest::addColumn<std::optional<QString>>("tag");
    QTest::addColumn<std::optional<QString>>("correct");
    const Options three{{"A", "Stop"}, {"B", "Cedează"}, {"C", "Ocolire"}};
    const Options two{{"A", "Da"}, {"B", "Nu"}};
    const Options four{{"A", "Unu"}, {"B", "Doi"}, {"C", "Trei"}, {"D", "Patru"}};
    QTest::newRow("fewer options, a picture comes, verdicts")
        << three << false << two << true << std::optional<QString>() << std::optional<QString>("B");
    QTest::newRow("more options, the picture goes, a tag comes")
        << two << true << four << false << std::optional<QString>("Categoria B") << std::optional<QString>();
    QTest::newRow("another picture, same options")
        << three << true << three << true << std::optional<QString>("Categoria C")
        << std::optional<QString>();
}

// A page moving on fills its card with the next question: it must look as a new card would.
void TestQuestionCard::reusedCardMatchesAFreshOne() {
    QFETCH(Options, before);
    QFETCH(bool, beforePicture);
    QFETCH(Options, after);
    QFETCH(bool, afterPicture);
    QFETCH(std::optional<QString>, tag);
    QFETCH(std::optional<QString>, correct);
    QWidget window;
    window.resize(1200, 900);
    auto* column = new QVBoxLayout(&window);
    PozaMarita scope(&window);
    scope.setFlags({true, afterPicture});
    const QuestionCard::OnChoose choose = [](const QString&) {};
    const QSet<QString> selected{QStringLiteral("A")};
    auto* oldActions = new QWidget;
    auto* reused = new CarteIntrebare(QStringLiteral("Întrebarea 1 din 26"), QStringLiteral("Categoria B"),
                                      QColor(Qt::red), question(1, before, beforePicture), {}, choose,
                                      std::nullopt, oldActions);
    column->addWidget(reused);
    window.show();
    QPointer<QWidget> previousActions = oldActions;
    auto* newActions = new QWidget;
    reused->setQuestion(QStringLiteral("Întrebarea 2 din 26"), tag, std::nullopt,
                        question(2, after, afterPicture), selected,
                        correct ? QuestionCard::OnChoose() : choose, correct, newActions);
    // At once, as a user clicking on would find them.
    QVERIFY(newActions->isVisible());
    for (Varianta* v : reused->card()->variante())
        QVERIFY(v->isVisible());
    auto* fresh = new CarteIntrebare(QStringLiteral("Întrebarea 2 din 26"), tag, std::nullopt,
                                     question(2, after, afterPicture), selected,
                                     correct ? QuestionCard::OnChoose() : choose, correct, new QWidget);
    column->addWidget(fresh);
    QTRY_VERIFY(fresh->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(seen(reused), seen(fresh));
    QVERIFY(!previousActions);
    QCOMPARE(newActions->parentWidget(), reused->card());
    // Nothing fades over from the previous question's colours.
    for (Varianta* v : reused->card()->variante())
        QCOMPARE(v->shown(), Varianta::culori(v->stare(), TonCarte::of(v)));
}

void TestQuestionCard::colourChangesAnimate_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<Stare>("from");
    QTest::addColumn<Stare>("to");
    QTest::newRow("the user selects B") << "click" << Stare::Hover << Stare::Selectata;
    QTest::newRow("the chosen B is revealed right") << "reveal B" << Stare::Selectata << Stare::Corecta;
    QTest::newRow("the chosen B is revealed wrong") << "reveal AC" << Stare::Selectata << Stare::Gresita;
    // A page rebuilding after an answer hands the card the same question again.
    QTest::newRow("the same question again, with its verdict")
        << "refill B" << Stare::Selectata << Stare::Corecta;
}

// Selection and verdict colours change over a short animation, from where they were to the new
// state's.
void TestQuestionCard::colourChangesAnimate() {
    QFETCH(QString, how);
    QFETCH(Stare, from);
    QFETCH(Stare, to);
    QWidget window;
    window.resize(1200, 800);
    const bool click = how == QLatin1String("click");
    const QString correct = how.section(u' ', 1);
    CarteIntrebare* carte = nullptr;
    const QuestionCard::OnChoose select = [&carte](const QString& letter) {
        carte->setAnswerState({letter}, {}, std::nullopt);
    };
    carte = new CarteIntrebare(QStringLiteral("Întrebarea 1 din 26"), std::nullopt, std::nullopt,
                               question(false), click ? QSet<QString>{} : letters(QStringLiteral("B")),
                               click ? select : QuestionCard::OnChoose(), std::nullopt, nullptr, &window);
    carte->resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Varianta* b = carte->card()->variante()[1];
    const TonCarte ton = TonCarte::of(b);
    const Varianta::Culori start = Varianta::culori(from, ton);
    const Varianta::Culori end = Varianta::culori(to, ton);

    if (click) {
        QTest::mouseMove(b);
        QVERIFY(QTest::qWaitFor([&] { return b->shown() == start; }));
        clickWidget(b);
    } else if (how.startsWith(QLatin1String("reveal"))) {
        carte->setAnswerState(letters(QStringLiteral("B")), {}, correct);
    } else {
        carte->setQuestion(QStringLiteral("Întrebarea 1 din 26"), std::nullopt, std::nullopt, question(false),
                           letters(QStringLiteral("B")), {}, correct, nullptr);
    }
    QCOMPARE(b->stare(), to);
    QCOMPARE(painted(b->shown()), painted(start));
    QVERIFY(QTest::qWaitFor([&] { return partWay(b->shown(), start, end); }));
    QVERIFY(QTest::qWaitFor([&] { return b->shown() == end; }));
}

QTEST_MAIN(TestQuestionCard)
#include "test_question_card.moc"
