#include "demo_service.h"

#include "answer_key.h"

#include <QTest>

void startDemoService(std::unique_ptr<ServerProcess>& server, QHash<int, QString>& correct) {
    server = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")});
    correct = correctAnswers(server->dataDir());
    QVERIFY(!correct.isEmpty());
}
