#pragma once

#include "server_process.h"

#include <QHash>
#include <QString>
#include <memory>

// Starts the service with its demo content and reads the right letters of its questions; a
// service without questions fails the calling test.
void startDemoService(std::unique_ptr<ServerProcess>& server, QHash<int, QString>& correct);
