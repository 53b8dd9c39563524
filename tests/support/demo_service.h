#pragma once

#include "server_process.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// Starts the service with its demo content and reads the right letters of its questions; a
// service without questions fails the calling test. Later `--content` arguments replace the
// demo content.
void startDemoService(std::unique_ptr<ServerProcess>& server, QHash<int, QString>& correct,
                      const QStringList& extraArgs = {});

// Copies the demo content into `target` and gives the first `count` category-B questions of its
// first question file a video each: the demo bank carries no video, which the video sets need.
bool copyDemoContentWithVideos(const QString& target, int count);
