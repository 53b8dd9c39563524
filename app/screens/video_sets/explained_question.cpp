/*
 * Reads an explained question from the service's JSON and works out which videos follow the
 * current one. Only a question's first video reference counts for the queue.
 */
#include "screens/video_sets/explained_question.h"

#include "api/json_readers.h"
#include "components/video_youtube/youtube_id.h"

ExplainedQuestion ExplainedQuestion::read(const QJsonObject& from) {
    return {QuestionView(from.value(QLatin1String("question")).toObject()),
            readTextOrNone(from.value(QLatin1String("correctAnswers"))),
            readTextOrNone(from.value(QLatin1String("explanation"))),
            readTextOrNone(from.value(QLatin1String("legalReference"))),
            readTextsOrNone(from.value(QLatin1String("video"))).value_or(QStringList())};
}

QStringList videoQueue(const QList<ExplainedQuestion>& questions, int current) {
    const auto firstId = [&](int k) -> std::optional<QString> {
        const QStringList& video = questions.at(k).video;
        return video.isEmpty() ? std::nullopt : youtubeId(video.first());
    };
    QStringList queue;
    // The range is checked first because firstId() indexes the list directly. With first ids a, b,
    // none, d and current 0, the queue is just b: the gap ends it and d is not reached.
    if (current < 0 || current >= questions.size() || !firstId(current))
        return queue;
    for (int k = current + 1; k < questions.size(); ++k) {
        const std::optional<QString> id = firstId(k);
        if (!id)
            break;
        queue.append(*id);
    }
    return queue;
}
