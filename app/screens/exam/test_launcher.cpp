#include "screens/exam/test_launcher.h"

#include "api/exam_requests.h"
#include "api/exam_view.h"
#include "api/json_readers.h"
#include "api/wording.h"
#include "components/common/show_notice.h"
#include "screens/exam/exam_screen.h"
#include "screens/learning/learning_screen.h"
#include "screens/training/training_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QPointer>

namespace {

// Shows the page above the context's page or in its place. A replaced page hands its pending
// completion on, so whoever opened that one moves the data version on when this one closes.
QCoro::Task<> open(QWidget* context, QWidget* page, bool replace) {
    AppState& state = AppScope::read(context);
    Navigator* navigator = Navigator::of(context);
    if (replace) {
        navigator->replace(page);
        co_return;
    }
    co_await navigator->push(page);
    state.bump();
}

} // namespace

QJsonObject examRequest(const QString& category, const QString& mode, std::optional<int> chapterId) {
    QJsonObject body;
    body.insert(QStringLiteral("category"), category);
    body.insert(QStringLiteral("mode"), mode);
    if (chapterId)
        body.insert(QStringLiteral("chapterId"), *chapterId);
    return body;
}

QCoro::Task<> startTest(QWidget* context, QString mode, StartTestOptions options) {
    AppState& state = AppScope::read(context);
    if (mode == QLatin1String("invatare") && options.continuousLearning) {
        auto* page =
            new LearningScreen(state.categoryCode, options.chapterId, std::nullopt, Navigator::of(context));
        co_await open(context, page, options.replace);
        co_return;
    }
    QPointer<QWidget> caller(context);
    const QJsonObject body = examRequest(state.categoryCode, mode, options.chapterId);
    std::optional<ExamView> exam;
    try {
        const QJsonValue answer = co_await state.api().post(ExamRequests::kExams, body);
        exam.emplace(requireObject(answer));
        // Reads the required members now, so a malformed answer opens nothing.
        exam->category();
        exam->mode();
    } catch (const std::exception& error) {
        if (caller)
            showError(caller, error);
        co_return;
    }
    if (!caller)
        co_return;
    Navigator* navigator = Navigator::of(caller);
    co_await open(caller, new ExamScreen(std::move(*exam), navigator), options.replace);
}

QCoro::Task<> openLearning(QWidget* context, int chapterId, QString chapterName) {
    const QString category = AppScope::read(context).categoryCode;
    std::optional<QString> title;
    if (!chapterName.isEmpty())
        title = chapterName;
    co_await open(context, new LearningScreen(category, chapterId, title, Navigator::of(context)), false);
}

QCoro::Task<> openTraining(QWidget* context, std::optional<int> domainId, std::optional<QString> domainName) {
    const QString category = AppScope::read(context).categoryCode;
    co_await open(context, new TrainingScreen(category, domainId, domainName, Navigator::of(context)), false);
}
