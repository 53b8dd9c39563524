#include "api/account.h"
#include "api/category.h"
#include "api/chapter.h"
#include "api/exam_view.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/malformed_answer.h"
#include "api/question_view.h"
#include "api/wording.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <functional>
#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

QJsonValue json(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

QJsonObject object(const char* text) {
    return json(text).toObject();
}

} // namespace

class TestDataModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integers_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("withDefault");
        QTest::addColumn<std::optional<int>>("orNone");
        QTest::newRow("whole") << "12" << 12 << std::optional(12);
        QTest::newRow("fraction") << "7.9" << 7 << std::optional(7);
        QTest::newRow("negative fraction") << "-2.5" << -2 << std::optional(-2);
        QTest::newRow("text") << "\"7\"" << 5 << std::optional<int>();
        QTest::newRow("null") << "null" << 5 << std::optional<int>();
        QTest::newRow("flag") << "true" << 5 << std::optional<int>();
        QTest::newRow("huge") << "1e300" << std::numeric_limits<int>::max()
                              << std::optional(std::numeric_limits<int>::max());
    }

    void integers() {
        QFETCH(QString, value);
        QFETCH(int, withDefault);
        QFETCH(std::optional<int>, orNone);
        const QJsonValue parsed = json(value.toUtf8().constData());
        QCOMPARE(asInt(parsed, 5), withDefault);
        QCOMPARE(readIntOrNone(parsed), orNone);
    }

    void otherReaders() {
        QCOMPARE(readRealOrNone(json("2.5")), 2.5);
        QCOMPARE(readRealOrNone(json("\"2.5\"")), std::nullopt);

        QCOMPARE(readList(json(R"([{"a":1},3,"x",{"b":2}])")),
                 QList<QJsonObject>({object(R"({"a":1})"), object(R"({"b":2})")}));
        QCOMPARE(readList(json("null")), QList<QJsonObject>());
        QCOMPARE(readList(json(R"({"a":1})")), QList<QJsonObject>());

        QCOMPARE(readFlag(json("true")), true);
        QCOMPARE(readFlag(json("\"true\"")), false);
        QCOMPARE(readFlag(json("1")), false);
        QCOMPARE(readTextsOrNone(json(R"(["v1",2,"v2"])")), QStringList({"v1", "v2"}));
        QCOMPARE(readTextsOrNone(json("\"v1\"")), std::nullopt);
    }

    void instants_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<QDateTime>>("instant");
        const QDateTime eight(QDate(2025, 3, 5), QTime(8, 0), Qt::UTC);
        QTest::newRow("offset") << "\"2025-03-05T10:00:00+02:00\"" << std::optional(eight);
        QTest::newRow("zulu with fraction")
            << "\"2025-03-05T08:00:00.250Z\"" << std::optional(eight.addMSecs(250));
        QTest::newRow("no date") << "\"mâine\"" << std::optional<QDateTime>();
        QTest::newRow("number") << "1741161600" << std::optional<QDateTime>();
        QTest::newRow("null") << "null" << std::optional<QDateTime>();
    }

    void instants() {
        QFETCH(QString, value);
        QFETCH(std::optional<QDateTime>, instant);
        const std::optional<QDateTime> read = readInstant(json(value.toUtf8().constData()));
        QCOMPARE(read, instant);
        if (read) {
            QCOMPARE(read->timeSpec(), Qt::UTC);
        }
    }

    void dates() {
        QCOMPARE(fmtDate(std::nullopt), QString());
        QCOMPARE(fmtDateTime(std::nullopt), QString());
        // The test runs in Bucharest time (see main): late evening UTC is already the next day.
        const auto lateUtc = readInstant(json("\"2025-03-04T23:30:00Z\""));
        QCOMPARE(fmtDate(lateUtc), QStringLiteral("05.03.2025"));
        QCOMPARE(fmtDateTime(lateUtc), QStringLiteral("05.03.2025 01:30"));
        const QDateTime morning(QDate(2025, 1, 9), QTime(9, 5), Qt::LocalTime);
        QCOMPARE(fmtDateTime(morning.toUTC()), QStringLiteral("09.01.2025 09:05"));
    }

    void numberWords_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("withNumber");
        const QString one = QStringLiteral("întrebare"), many = QStringLiteral("întrebări"),
                      linked = QStringLiteral("de întrebări");
        const struct {
            const char* row;
            QJsonValue value;
            QString word;
            const char* withNumber;
        } cases[] = {
            {"one", 1, one, "1 întrebare"},
            {"minus one", -1, one, "-1 întrebare"},
            {"zero", 0, many, "0 întrebări"},
            {"two", 2, many, "2 întrebări"},
            {"nineteen", 19, many, "19 întrebări"},
            {"twenty", 20, linked, "20 de întrebări"},
            {"twenty-one", 21, linked, "21 de întrebări"},
            {"twenty-six", 26, linked, "26 de întrebări"},
            {"ninety-nine", 99, linked, "99 de întrebări"},
            {"hundred", 100, linked, "100 de întrebări"},
            {"hundred and one", 101, many, "101 întrebări"},
            {"hundred and nineteen", 119, many, "119 întrebări"},
            {"hundred and twenty", 120, linked, "120 de întrebări"},
            {"minus twenty", -20, linked, "-20 de întrebări"},
            {"one point seven", 1.7, one, "1 întrebare"},
            {"text", QJsonValue("1"), many, "0 întrebări"},
        };
        for (const auto& c : cases)
            QTest::newRow(c.row) << c.value << c.word << QString::fromUtf8(c.withNumber);
    }

    void numberWords() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, word);
        QFETCH(QString, withNumber);
        QCOMPARE(formaNr(value, QStringLiteral("întrebare"), QStringLiteral("întrebări")), word);
        QCOMPARE(nr(value, QStringLiteral("întrebare"), QStringLiteral("întrebări")), withNumber);
    }

    // Two spaces per level; the text inside strings stays as sent, whatever it holds.
    void indentedJson_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("nested") << R"({"a":{"b":[1,{"c":null}]},"d":"x"})"
                                << "{\n"
                                   "  \"a\": {\n"
                                   "    \"b\": [\n"
                                   "      1,\n"
                                   "      {\n"
                                   "        \"c\": null\n"
                                   "      }\n"
                                   "    ]\n"
                                   "  },\n"
                                   "  \"d\": \"x\"\n"
                                   "}";
        QTest::newRow("array of objects") << R"([{"a":1},[]])"
                                          << "[\n"
                                             "  {\n"
                                             "    \"a\": 1\n"
                                             "  },\n"
                                             "  [\n"
                                             "  ]\n"
                                             "]";
        QTest::newRow("string holding spaces, braces, quotes and escapes")
            << "{\"s\":\"    {\\\"q\\\": [1]}\\\\n\\ttab\"}"
            << "{\n"
               "  \"s\": \"    {\\\"q\\\": [1]}\\\\n\\ttab\"\n"
               "}";
        QTest::newRow("empty object") << "{}"
                                      << "{\n}";
        QTest::newRow("empty array") << "[]"
                                     << "[\n]";
        QTest::newRow("text") << "\"  {x} \\\"y\\\"\""
                              << "\"  {x} \\\"y\\\"\"";
        QTest::newRow("number") << "3.5"
                                << "3.5";
        QTest::newRow("null") << "null"
                              << "null";
    }

    void indentedJson() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(indentJson(json(value.toUtf8().constData())), text);
    }

    void categoryRules_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("rules");
        QTest::newRow("most wrong") << R"({"code":"B","questionCount":26,"durationMinutes":30,"maxWrong":4})"
                                    << true << "26 de întrebări · 30 min · cel mult 4 greșeli";
        QTest::newRow("both limits")
            << R"({"code":"B","questionCount":26,"durationMinutes":30,"maxWrong":1,"minCorrect":22})" << true
            << "26 de întrebări · 30 min · cel mult 1 greșeală";
        QTest::newRow("least correct")
            << R"({"code":"C","questionCount":26,"durationMinutes":30,"minCorrect":22})" << true
            << "26 de întrebări · 30 min · cel puțin 22 de corecte";
        QTest::newRow("one question")
            << R"({"code":"X","questionCount":1,"durationMinutes":5,"minCorrect":1})" << true
            << "1 întrebare · 5 min · cel puțin 1 corectă";
        QTest::newRow("no duration") << R"({"code":"C","questionCount":26,"minCorrect":22})" << false
                                     << "Regulile examenului: de verificat";
        QTest::newRow("no limit") << R"({"code":"D","questionCount":26,"durationMinutes":30,"maxWrong":null})"
                                  << false << "Regulile examenului: de verificat";
        QTest::newRow("count as text")
            << R"({"code":"D","questionCount":"26","durationMinutes":30,"maxWrong":4})" << false
            << "Regulile examenului: de verificat";
    }

    void categoryRules() {
        QFETCH(QString, category);
        QFETCH(bool, known);
        QFETCH(QString, rules);
        const Category parsed(object(category.toUtf8().constData()));
        QCOMPARE(parsed.rulesKnown(), known);
        QCOMPARE(parsed.rules(), rules);
    }

    void accountRoles_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("no role") << "{}"
                                 << "USER" << false;
        QTest::newRow("null role") << R"({"role":null})"
                                   << "USER" << false;
        QTest::newRow("lower case") << R"({"role":"admin"})"
                                    << "admin" << false;
        QTest::newRow("administrator") << R"({"role":"ADMIN"})"
                                       << "ADMIN" << true;
    }

    void accountRoles() {
        QFETCH(QString, account);
        QFETCH(QString, role);
        QFETCH(bool, admin);
        const Account parsed(object(account.toUtf8().constData()));
        QCOMPARE(parsed.role(), role);
        QCOMPARE(parsed.isAdmin(), admin);
    }

    void questionOptions() {
        const QuestionView mixed(object(R"({"text":"?","options":{"A":1,"B":true,"C":"Oprire","D":2.5}})"));
        QCOMPARE(mixed.options(),
                 (QMap<QString, QString>{{"A", "1"}, {"B", "true"}, {"C", "Oprire"}, {"D", "2.5"}}));
        QCOMPARE(QuestionView(object(R"({"text":"?"})")).options(), (QMap<QString, QString>()));
        QCOMPARE(QuestionView(object(R"({"text":"?","options":null})")).options(),
                 (QMap<QString, QString>()));
    }

    void examView() {
        const ExamView exam(object(R"({
            "id": 7, "category": "B", "mode": "simulare", "passed": null,
            "startedAt": "2025-03-05T10:00:00Z", "deadlineAt": "2025-03-05T10:30:00Z",
            "questions": [{"question": {"id": 3, "text": "Ce indică?"}}, 5, {"selected": "AC"}],
            "recommendations": [{"mode": "greseli", "message": "Repară greșelile."}],
            "mistakesByChapter": "none"})"));
        QCOMPARE(exam.id(), 7);
        QCOMPARE(exam.passed(), std::nullopt);
        QCOMPARE(exam.duration(), std::chrono::minutes(30));
        QCOMPARE(exam.questions().size(), 2);
        QCOMPARE(exam.questions()[0].question().text(), QStringLiteral("Ce indică?"));
        QCOMPARE(exam.recommendations()[0].mode(), QStringLiteral("greseli"));
        QVERIFY(exam.mistakesByChapter().isEmpty());
        QCOMPARE(ExamView(object(R"({"passed":false,"startedAt":"2025-03-05T10:00:00Z"})")).duration(),
                 std::nullopt);
        QCOMPARE(ExamView(object(R"({"passed":false})")).passed(), false);
    }

    void requiredMembers() {
        const QJsonObject empty;
        const QJsonObject mistyped = object(R"({"code":1,"name":2,"category":3,"mode":4,"text":5,"message":6,
                                               "question":"q"})");
        const QList<std::pair<const char*, std::function<void(const QJsonObject&)>>> required = {
            {"Category.code", [](const QJsonObject& o) { Category(o).code(); }},
            {"Chapter.name", [](const QJsonObject& o) { Chapter(o).name(); }},
            {"ExamView.category", [](const QJsonObject& o) { ExamView(o).category(); }},
            {"ExamView.mode", [](const QJsonObject& o) { ExamView(o).mode(); }},
            {"ExamQuestion.question", [](const QJsonObject& o) { ExamQuestion(o).question(); }},
            {"QuestionView.text", [](const QJsonObject& o) { QuestionView(o).text(); }},
            {"Recommendation.mode", [](const QJsonObject& o) { Recommendation(o).mode(); }},
            {"Recommendation.message", [](const QJsonObject& o) { Recommendation(o).message(); }},
        };
        for (const auto& [name, read] : required) {
            for (const QJsonObject& source : {empty, mistyped}) {
                bool malformed = false;
                try {
                    read(source);
                } catch (const MalformedAnswer&) {
                    malformed = true;
                }
                QVERIFY2(malformed, name);
            }
        }
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, requireObject(json("[1]")));
    }

    void steps() {
        QCOMPARE(numarPas(QStringLiteral("greseli")), 1);
        QCOMPARE(numarPas(QStringLiteral("zilnic")), 4);
        QCOMPARE(numarPas(QStringLiteral("capcane")), std::nullopt);
        QCOMPARE(modeNames.value(QStringLiteral("capcane")), QStringLiteral("Întrebări capcană"));
        QVERIFY(!modeDescriptions.contains(QStringLiteral("necunoscut")));
    }

    void stepExplanation() {
        QCOMPARE(
            explicatieTreapta(26, 10, true),
            QStringLiteral(
                "Treapta 1. Întrebări numai din acest domeniu, una după alta, fără grilă. De la a "
                "10-a întrebare vezi câte ai știut din câte și procentul, cu bulina: verde de la "
                "90%, galbenă de la 50%, roșie sub 50%. După 26 de întrebări, procentul e pe ultimele 26."));
        QVERIFY(explicatieTreapta(20, 5, false)
                    .startsWith(QStringLiteral(
                        "Treapta 2. Întrebări din toate domeniile, amestecate, una după alta")));
    }
};

int main(int argc, char** argv) {
    // Local-time formatting is checked against a fixed zone east of UTC.
    qputenv("TZ", "Europe/Bucharest");
    QCoreApplication app(argc, argv);
    TestDataModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_data_model.moc"
