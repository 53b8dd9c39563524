#include "demo_service.h"

#include "answer_key.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString kContent = QStringLiteral(VELMORA_CONTENT_DIR);
// Well formed, so that the client builds its watch and thumbnail addresses from it.
const QString kVideo = QStringLiteral("https://www.youtube.com/watch?v=velmoraTstA");

bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString copy = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(source, copy))
            return false;
    }
    return true;
}

bool giveVideos(const QString& questionFile, int count) {
    QFile file(questionFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonArray questions = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    for (qsizetype i = 0; i < questions.size() && count > 0; ++i) {
        QJsonObject question = questions.at(i).toObject();
        if (!question.value(QStringLiteral("categories")).toArray().contains(QStringLiteral("B")))
            continue;
        question.insert(QStringLiteral("video"), QJsonArray{kVideo});
        questions.replace(i, question);
        --count;
    }
    return count == 0 && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(questions).toJson()) > 0;
}

} // namespace

void startDemoService(std::unique_ptr<ServerProcess>& server, QHash<int, QString>& correct,
                      const QStringList& extraArgs) {
    server = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")} + extraArgs);
    correct = correctAnswers(server->dataDir());
    QVERIFY(!correct.isEmpty());
}

bool copyDemoContentWithVideos(const QString& target, int count) {
    if (!copyTree(kContent, target))
        return false;
    const QStringList files = QDir(target + QStringLiteral("/questions"))
                                  .entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    return !files.isEmpty() && giveVideos(target + QStringLiteral("/questions/") + files.first(), count);
}
