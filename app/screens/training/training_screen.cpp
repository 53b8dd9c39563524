#include "screens/training/training_screen.h"

#include "api/api.h"
#include "api/json_readers.h"
#include "api/learning_requests.h"
#include "api/wording.h"
#include "state/app_scope.h"

#include <QJsonObject>

namespace {

QString pageTitle(std::optional<int> domainId, const std::optional<QString>& domainName) {
    if (!domainId)
        return QStringLiteral("Testare pe toate domeniile");
    return domainName.value_or(QStringLiteral("Testare pe domenii"));
}

// The dot of the service's colour; an unknown one leaves the ring empty.
std::optional<QColor> dotColour(const std::optional<QString>& color) {
    if (color == QLatin1String("verde"))
        return QColor::fromRgb(0xFF2FB36F);
    if (color == QLatin1String("galben"))
        return QColor::fromRgb(0xFFF7B500);
    if (color == QLatin1String("rosu"))
        return QColor::fromRgb(0xFFE5393F);
    return std::nullopt;
}

} // namespace

TrainingScreen::TrainingScreen(const QString& category, std::optional<int> domainId,
                               std::optional<QString> domainName, QWidget* parent)
    : StepPage(pageTitle(domainId, domainName), category, {QStringLiteral("Ieși din testare")}, parent)
    , domainId_(domainId) {
    setObjectName(QStringLiteral("trainingScreen"));
    loadNext();
}

QCoro::Task<> TrainingScreen::loadNext() {
    return load(
        [this]() -> QCoro::Task<QJsonValue> {
            std::optional<Api::Query> query;
            if (domainId_)
                query = Api::Query{{QStringLiteral("domainId"), QString::number(*domainId_)}};
            return AppScope::read(this).api().get(LearningRequests::trainingNext(category()), query);
        },
        [this](const QJsonValue& answer) {
            const QJsonObject next = answer.toObject();
            minAnswers_ = readInt(next.value(QLatin1String("minAnswers")), 10);
            window_ = readInt(next.value(QLatin1String("window")), 26);
            if (const QJsonValue stat = next.value(QLatin1String("stat")); stat.isObject())
                stat_.emplace(stat.toObject());
            const QJsonValue question = next.value(QLatin1String("question"));
            if (question.isObject())
                append(QuestionView(question.toObject()));
            else
                noMore_ = true;
        });
}

std::optional<QString> TrainingScreen::description() const {
    return explicatieTreapta(window_, minAnswers_, domainId_.has_value());
}

QList<CelulaTablou> TrainingScreen::boardCells(const std::optional<TrainStat>& stat, int window,
                                               int minAnswers) {
    const int answered = stat ? stat->answeredTotal() : 0;
    const std::optional<int> pct = stat ? stat->pct() : std::nullopt;
    CelulaTablou known{window < answered ? QStringLiteral("Ultimele %1").arg(window)
                                         : QStringLiteral("Știute"),
                       QString::number(stat ? stat->windowCorrect() : 0), QColor::fromRgb(0xFF5CC98A),
                       QStringLiteral("din %1").arg(stat ? stat->windowAnswered() : 0)};
    CelulaTablou percent{QStringLiteral("Procent"),
                         pct ? QStringLiteral("%1%").arg(*pct) : QStringLiteral("—")};
    if (!pct)
        percent.suffix = QStringLiteral("de la a %1-a").arg(minAnswers);
    percent.dot = true;
    percent.dotColour = dotColour(stat ? stat->color() : std::nullopt);
    return {{QStringLiteral("Răspunse"), QString::number(answered)}, known, percent};
}

QList<CelulaTablou> TrainingScreen::cells() const {
    return boardCells(stat_, window_, minAnswers_);
}

QString TrainingScreen::hint() const {
    return QStringLiteral("Alege varianta sau variantele corecte și apasă „Verifică”. Aici apar apoi "
                          "răspunsul corect și explicația.");
}

QString TrainingScreen::emptyText() const {
    if (noMore_)
        return QStringLiteral("Aici nu sunt întrebări pentru categoria %1.").arg(category());
    return QStringLiteral("Nu s-a putut încărca întrebarea.");
}

QCoro::Task<QJsonValue> TrainingScreen::sendAnswer(int k, const QString& letters) {
    return AppScope::read(this).api().post(
        LearningRequests::trainingAnswers(category()),
        LearningRequests::answerBody(steps().at(k).question.id(), letters, domainId_));
}

// Training never marks a question learned.
RaspunsAratat TrainingScreen::shownAnswer(const AnswerResult& result) const {
    RaspunsAratat shown = RaspunsAratat::din(result);
    shown.learned = false;
    return shown;
}

void TrainingScreen::accepted(int k, const AnswerResult& result) {
    Q_UNUSED(k)
    if (const QJsonValue stat = result.data().value(QLatin1String("stat")); stat.isObject())
        stat_.emplace(stat.toObject());
}
