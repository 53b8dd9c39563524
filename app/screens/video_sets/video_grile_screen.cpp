#include "screens/video_sets/video_grile_screen.h"

#include "api/api.h"
#include "api/learning_requests.h"
#include "state/app_scope.h"

#include <QJsonArray>
#include <QJsonObject>

VideoGrileScreen::VideoGrileScreen(const QString& category, int chapterId, const QString& chapterName,
                                   QWidget* parent)
    : StepPage(chapterName, category, {QStringLiteral("Ieși"), QStringLiteral("Ieși"), 120, 92}, parent)
    , chapterId_(chapterId) {
    setObjectName(QStringLiteral("videoGrileScreen"));
    load(
        [this]() -> QCoro::Task<QJsonValue> {
            return AppScope::read(this).api().get(
                LearningRequests::videoQuestions(this->category()),
                Api::Query{{QStringLiteral("chapterId"), QString::number(chapterId_)}});
        },
        [this](const QJsonValue& answer) {
            for (const QJsonValue& question : answer.toArray())
                if (question.isObject())
                    append(QuestionView(question.toObject()), false);
        });
}

QString VideoGrileScreen::heading(int n) const {
    return QStringLiteral("Grila %1").arg(n);
}

QString VideoGrileScreen::subtitle() const {
    return QStringLiteral("Grile cu video · categoria %1 · grila %2 din %3")
        .arg(category())
        .arg(index() + 1)
        .arg(steps().size());
}

std::optional<QString> VideoGrileScreen::description() const {
    return QStringLiteral(
        "Rezolvă grila; la răspuns vin video-ul cu explicația pas cu pas și explicația scrisă.");
}

QList<CelulaTablou> VideoGrileScreen::cells() const {
    int answered = 0;
    int correct = 0;
    for (const Step& step : steps()) {
        if (!step.shown)
            continue;
        ++answered;
        correct += step.shown->correct.value_or(false) ? 1 : 0;
    }
    return {{QStringLiteral("Grile"), QString::number(steps().size())},
            {QStringLiteral("Corecte"), QString::number(correct), QColor::fromRgb(0xFF5CC98A)},
            {QStringLiteral("Greșite"), QString::number(answered - correct), QColor::fromRgb(0xFFFF8A80)}};
}

QString VideoGrileScreen::hint() const {
    return QStringLiteral("Alege varianta sau variantele corecte și apasă „Verifică”. Aici apar apoi "
                          "video-ul grilei, răspunsul corect și explicația.");
}

// Asked only for an answered step at the end of the set.
std::optional<QString> VideoGrileScreen::doneText() const {
    return QStringLiteral("Ai terminat grilele cu video ale capitolului.");
}

QString VideoGrileScreen::emptyText() const {
    return QStringLiteral("Capitolul nu are încă grile cu video.");
}

QCoro::Task<QJsonValue> VideoGrileScreen::sendAnswer(int k, const QString& letters) {
    return AppScope::read(this).api().post(
        LearningRequests::videoAnswers(category()),
        LearningRequests::answerBody(steps().at(k).question.id(), letters));
}
