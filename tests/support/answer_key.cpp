#include "answer_key.h"

#include <QtGlobal>
#include <sqlite3.h>

QHash<int, QString> correctAnswers(const QString& dataDir) {
    QHash<int, QString> out;
    sqlite3* db = nullptr;
    const QByteArray path = (dataDir + QStringLiteral("/velmora.db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open the service's database: %s", sqlite3_errmsg(db));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, correct_answers FROM questions", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        out.insert(sqlite3_column_int(statement, 0),
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

QString wrongAnswer(const QString& correct) {
    for (const QString& letters : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        if (letters != correct)
            return letters;
    return QStringLiteral("AB");
}
