#include "screens/training/training_screen.h"
#include "screens/video_sets/explained_question.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class TestLearningRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The training board from the service's figures: "Știute" until the answers outgrow the
    // window, the percentage with its dot once the service gives one, else "—" and from when.
    void trainingBoard_data() {
        QTest::addColumn<QJsonObject>("stat");
        QTest::addColumn<QString>("secondLabel");
        QTest::addColumn<QString>("secondValue");
        QTest::addColumn<QString>("secondSuffix");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("percentSuffix");
        QTest::addColumn<QColor>("dot");
        const QColor none;
        QTest::newRow("no figures") << QJsonObject() << "Știute"
                                    << "0"
                                    << "din 0"
                                    << "—"
                                    << "de la a 10-a" << none;
        QTest::newRow("12 answers") << QJsonObject{{"answeredTotal", 12},
                                                   {"windowAnswered", 12},
                                                   {"windowCorrect", 11},
                                                   {"pct", 91},
                                                   {"color", "verde"}}
                                    << "Știute"
                                    << "11"
                                    << "din 12"
                                    << "91%" << QString() << QColor::fromRgb(0xFF2FB36F);
        QTest::newRow("window full") << QJsonObject{{"answeredTotal", 26},
                                                    {"windowAnswered", 26},
                                                    {"windowCorrect", 13},
                                                    {"pct", 50},
                                                    {"color", "galben"}}
                                     << "Știute"
                                     << "13"
                                     << "din 26"
                                     << "50%" << QString() << QColor::fromRgb(0xFFF7B500);
        QTest::newRow("27 answers") << QJsonObject{{"answeredTotal", 27},
                                                   {"windowAnswered", 26},
                                                   {"windowCorrect", 5},
                                                   {"pct", 19.7},
                                                   {"color", "rosu"}}
                                    << "Ultimele 26"
                                    << "5"
                                    << "din 26"
                                    << "19%" << QString() << QColor::fromRgb(0xFFE5393F);
        QTest::newRow("unknown colour") << QJsonObject{{"answeredTotal", 9},
                                                       {"windowAnswered", 9},
                                                       {"windowCorrect", 9},
                                                       {"color", "mov"}}
                                        << "Știute"
                                        << "9"
                                        << "din 9"
                                        << "—"
                                        << "de la a 10-a" << none;
    }
    void trainingBoard() {
        QFETCH(QJsonObject, stat);
        std::optional<TrainStat> figures;
        if (!stat.isEmpty())
            figures.emplace(stat);
        const QList<CelulaTablou> cells = TrainingScreen::boardCells(figures, 26, 10);
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells[0].label, QStringLiteral("Răspunse"));
        QCOMPARE(cells[0].value, QString::number(stat.value("answeredTotal").toInt()));
        QTEST(cells[1].label, "secondLabel");
        QTEST(cells[1].value, "secondValue");
        QTEST(cells[1].suffix.value_or(QString()), "secondSuffix");
        QCOMPARE(cells[1].valueColour, std::optional(QColor::fromRgb(0xFF5CC98A)));
        QCOMPARE(cells[2].label, QStringLiteral("Procent"));
        QTEST(cells[2].value, "percent");
        QTEST(cells[2].suffix.value_or(QString()), "percentSuffix");
        QVERIFY(cells[2].dot);
        QTEST(cells[2].dotColour.value_or(QColor()), "dot");
    }

    // The queue of the video tile: the following questions' videos, one each, up to the first
    // question without a playable one; nothing when the chosen question's own video is not one.
    void videoQueue_data() {
        QTest::addColumn<QList<QStringList>>("videos");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("queue");
        const QString a = QStringLiteral("https://www.youtube.com/watch?v=aaaaaaaaaaa");
        const QString b = QStringLiteral("https://youtu.be/bbbbbbbbbbb");
        const QString c = QStringLiteral("https://www.youtube.com/embed/ccccccccccc");
        const QString d = QStringLiteral("https://www.youtube.com/shorts/ddddddddddd");
        const QString other = QStringLiteral("https://example.com/video.mp4");
        QTest::newRow("third has none")
            << QList<QStringList>{{a}, {b}, {}, {c}, {d}} << 0 << QStringList{"bbbbbbbbbbb"};
        QTest::newRow("all after") << QList<QStringList>{{a}, {b}, {c, other}, {d}} << 1
                                   << QStringList{"ccccccccccc", "ddddddddddd"};
        QTest::newRow("last") << QList<QStringList>{{a}, {b}} << 1 << QStringList{};
        QTest::newRow("own video not YouTube") << QList<QStringList>{{other}, {b}} << 0 << QStringList{};
        QTest::newRow("own video missing") << QList<QStringList>{{}, {b}} << 0 << QStringList{};
        QTest::newRow("next not YouTube") << QList<QStringList>{{a}, {other, b}, {c}} << 0 << QStringList{};
    }
    void videoQueue() {
        QFETCH(QList<QStringList>, videos);
        QFETCH(int, current);
        QList<ExplainedQuestion> questions;
        for (const QStringList& video : videos)
            questions.append(
                ExplainedQuestion::read(QJsonObject{{"question", QJsonObject{{"id", questions.size() + 1}}},
                                                    {"video", QJsonArray::fromStringList(video)}}));
        QTEST(::videoQueue(questions, current), "queue");
    }

    // An explained question read from the service: every answer field, and no video when absent.
    void explainedQuestionRead() {
        const ExplainedQuestion full =
            ExplainedQuestion::read(QJsonObject{{"question", QJsonObject{{"id", 7}}},
                                                {"correctAnswers", "AC"},
                                                {"explanation", "De ce"},
                                                {"legalReference", "OUG 195/2002"},
                                                {"video", QJsonArray{"https://youtu.be/x"}}});
        QCOMPARE(full.question.id(), 7);
        QCOMPARE(full.correctAnswers, std::optional<QString>(QStringLiteral("AC")));
        QCOMPARE(full.explanation, std::optional<QString>(QStringLiteral("De ce")));
        QCOMPARE(full.legalReference, std::optional<QString>(QStringLiteral("OUG 195/2002")));
        QCOMPARE(full.video, QStringList{QStringLiteral("https://youtu.be/x")});
        const ExplainedQuestion bare = ExplainedQuestion::read(
            QJsonObject{{"question", QJsonObject{{"id", 8}}}, {"explanation", QJsonValue()}});
        QVERIFY(!bare.explanation);
        QVERIFY(bare.video.isEmpty());
    }
};

QTEST_MAIN(TestLearningRules)
#include "tst_learning_rules.moc"
