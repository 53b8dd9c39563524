#pragma once

#include <QStringList>
#include <QUrl>
#include <optional>

// YouTube links and addresses (QtCore only). The domains and hosts are build settings.

// The 11-character video id of a watch, short, embed, shorts or live link; none otherwise.
std::optional<QString> youtubeId(const QString& link);

QUrl youtubeWatchUrl(const QString& id);
// A playlist of the ids, in order.
QUrl youtubePlaylistUrl(const QStringList& ids);
QUrl youtubeThumbnailUrl(const QString& id);
