#include "components/video_youtube/video_grila.h"

#include "components/video_youtube/video_tile.h"
#include "components/video_youtube/youtube_id.h"

#include <QVBoxLayout>
#include <algorithm>

VideoGrila::Alegere VideoGrila::alege(const QStringList& links, const QStringList& playlistIds) {
    // A blank entry refers to nothing; the first real one is the video.
    const auto link = std::find_if(links.cbegin(), links.cend(),
                                   [](const QString& text) { return !text.trimmed().isEmpty(); });
    if (link == links.cend())
        return {};
    const std::optional<QString> first = youtubeId(*link);
    if (!first) {
        const QUrl other(link->trimmed(), QUrl::StrictMode);
        // Only a whole web address can be opened; anything else leaves nothing to play.
        if (!other.isValid() || other.scheme().isEmpty() || other.host().isEmpty())
            return {};
        return {other, std::nullopt};
    }
    QStringList ids{*first};
    for (const QString& id : playlistIds)
        if (id != *first)
            ids.append(id);
    const QUrl target = ids.size() > 1 ? youtubePlaylistUrl(ids) : youtubeWatchUrl(*first);
    return {target, youtubeThumbnailUrl(*first)};
}

VideoGrila::VideoGrila(const QStringList& links, const QStringList& playlistIds, QWidget* fallback,
                       QWidget* title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("videoGrila"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const Alegere alegere = alege(links, playlistIds);
    if (!alegere.target) {
        if (fallback)
            column->addWidget(fallback);
        else
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        delete title;
        return;
    }
    delete fallback;
    if (title) {
        column->addWidget(title);
        column->addSpacing(6);
    }
    placa_ = new VideoTile(*alegere.target, alegere.thumbnail, this);
    column->addWidget(placa_);
}
