#include "components/video_youtube/youtube_id.h"

#include <QRegularExpression>

namespace {

const QString kShortDomain = QStringLiteral(VELMORA_YOUTUBE_SHORT_DOMAIN);
const QString kDomain = QStringLiteral(VELMORA_YOUTUBE_DOMAIN);
const QString kNoCookieDomain = QStringLiteral(VELMORA_YOUTUBE_NOCOOKIE_DOMAIN);
const QString kWebHost = QStringLiteral(VELMORA_YOUTUBE_WEB_HOST);
const QString kThumbHost = QStringLiteral(VELMORA_YOUTUBE_THUMB_HOST);

// Anchored at the start only: anything may follow the id. v may come later in the query, but
// never after a "#".
const QRegularExpression& pattern() {
    static const QRegularExpression re(
        QStringLiteral(
            "^https?://(?:www\\.|m\\.)?(?:%1/|(?:%2|%3)/(?:watch\\?(?:v=|[^#]*&v=)|embed/|shorts/|live/))"
            "([A-Za-z0-9_-]{11})")
            .arg(QRegularExpression::escape(kShortDomain), QRegularExpression::escape(kDomain),
                 QRegularExpression::escape(kNoCookieDomain)));
    return re;
}

} // namespace

std::optional<QString> youtubeId(const QString& link) {
    const QRegularExpressionMatch match = pattern().match(link.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QUrl youtubeWatchUrl(const QString& id) {
    return QUrl(QStringLiteral("https://%1/watch?v=%2").arg(kWebHost, id));
}

QUrl youtubePlaylistUrl(const QStringList& ids) {
    return QUrl(
        QStringLiteral("https://%1/watch_videos?video_ids=%2").arg(kWebHost, ids.join(QLatin1Char(','))));
}

QUrl youtubeThumbnailUrl(const QString& id) {
    return QUrl(QStringLiteral("https://%1/vi/%2/hqdefault.jpg").arg(kThumbHost, id));
}
