#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <optional>

class VideoTile;

// The explanation video of a question as one clickable 16:9 tile that opens the first video (and
// the queued playlist ids) in the browser. Without anything playable it shows the fallback, or
// nothing. The title, when given, sits 6 pixels above the tile.
class VideoGrila : public QWidget {
    Q_OBJECT

public:
    // What the tile opens and shows; no target when the list holds nothing playable (no entry but
    // blank ones, or a first entry that is neither a YouTube link nor a web address).
    struct Alegere {
        std::optional<QUrl> target;
        std::optional<QUrl> thumbnail;
    };

    VideoGrila(const QStringList& links, const QStringList& playlistIds, QWidget* fallback, QWidget* title,
               QWidget* parent = nullptr);

    static Alegere alege(const QStringList& links, const QStringList& playlistIds);

    // The tile, or nullptr when nothing can be played.
    VideoTile* placa() const { return placa_; }

private:
    VideoTile* placa_ = nullptr;
};
