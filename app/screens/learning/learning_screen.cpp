/*
 * Feeds the step page from a learning queue, fetching one question at a time. The constructor
 * starts the first loadNext(); each reply refreshes the board's counts and either appends a step
 * or sets finished_. From then on the base class runs the cycle: it sends letters through
 * sendAnswer(), reports the verdict to accepted(), and calls atEnd() for the next question until
 * finished_ stops it.
 */
#include "screens/learning/learning_screen.h"

#include "api/api.h"
#include "api/json_readers.h"
#include "api/learning_requests.h"
#include "api/wording.h"
#include "state/app_scope.h"

#include <QJsonObject>

namespace {
const QString kAllLearned = QStringLiteral("Ai învățat toate întrebările de aici. Bravo!");
} // namespace

LearningScreen::LearningScreen(const QString& category, std::optional<int> chapterId,
                               std::optional<QString> title, QWidget* parent)
    : StepPage(title.value_or(modeNames.value(QStringLiteral("invatare"))), category,
               {QStringLiteral("Ieși din învățare")}, parent)
    , chapterId_(chapterId) {
    setObjectName(QStringLiteral("learningScreen"));
    // Started here and not in StepPage's constructor, since rendering a loaded step calls
    // overrides such as cells() and hint().
    loadNext();
}

QCoro::Task<> LearningScreen::loadNext() {
    return load(
        [this]() -> QCoro::Task<QJsonValue> {
            // Left unset without a chapter, so the request covers the whole category.
            std::optional<Api::Query> query;
            if (chapterId_)
                query = Api::Query{{QStringLiteral("chapterId"), QString::number(*chapterId_)}};
            return AppScope::read(this).api().get(LearningRequests::learningNext(category()), query);
        },
        [this](const QJsonValue& answer) {
            const QJsonObject next = answer.toObject();
            // Both counts are read before the question is looked at, so the final reply, which
            // carries none, still updates the board.
            remaining_ = readInt(next.value(QLatin1String("remainingNotLearned")));
            total_ = readInt(next.value(QLatin1String("totalQuestions")));
            const QJsonValue question = next.value(QLatin1String("question"));
            if (question.isObject())
                append(QuestionView(question.toObject()));
            else
                finished_ = true;
        });
}

std::optional<QString> LearningScreen::description() const {
    return modeDescriptions.value(QStringLiteral("invatare"));
}

QList<CelulaTablou> LearningScreen::cells() const {
    // Wrong answers are derived: 5 checked with 3 correct shows 2.
    return {
        {QStringLiteral("Neînvățate"), QStringLiteral("%1 / %2").arg(remaining_).arg(total_)},
        {QStringLiteral("Corecte acum"), QString::number(correct_), QColor::fromRgb(0xFF5CC98A)},
        {QStringLiteral("Greșite acum"), QString::number(answered_ - correct_), QColor::fromRgb(0xFFFF8A80)}};
}

QString LearningScreen::hint() const {
    return QStringLiteral(
        "Alege varianta sau variantele corecte și apasă „Verifică”. Aici apar apoi "
        "răspunsul corect și explicația. Întrebările greșite revin până le răspunzi corect.");
}

std::optional<QString> LearningScreen::doneText() const {
    return finished_ ? std::optional(kAllLearned) : std::nullopt;
}

QString LearningScreen::emptyText() const {
    return kAllLearned;
}

// Also false while busy, so the forward control is not offered during a running request.
bool LearningScreen::canFetchMore() const {
    return !finished_ && !busy();
}

void LearningScreen::atEnd() {
    if (!finished_)
        loadNext();
}

QCoro::Task<QJsonValue> LearningScreen::sendAnswer(int k, const QString& letters) {
    return AppScope::read(this).api().post(
        LearningRequests::learningAnswers(category()),
        LearningRequests::answerBody(steps().at(k).question.id(), letters));
}

// Counts verdicts since the page opened, not distinct questions: one that comes back after a wrong
// answer counts again.
void LearningScreen::accepted(int, const AnswerResult& result) {
    ++answered_;
    if (result.correct())
        ++correct_;
}
