// The client's records and tolerant readers over whatever JSON the service might send. A record may
// refuse an answer with MalformedAnswer; anything else (a crash, a sanitizer report) is a finding.
#include "api/account.h"
#include "api/answer_result.h"
#include "api/audit_entry.h"
#include "api/category.h"
#include "api/chapter.h"
#include "api/chapter_progress.h"
#include "api/domains_summary.h"
#include "api/exam_question.h"
#include "api/exam_view.h"
#include "api/formatters.h"
#include "api/goals.h"
#include "api/history_day.h"
#include "api/json_readers.h"
#include "api/legal_block.h"
#include "api/legal_document.h"
#include "api/malformed_answer.h"
#include "api/past_simulation.h"
#include "api/progress.h"
#include "api/question_report.h"
#include "api/question_view.h"
#include "api/recommendation.h"
#include "api/shown_value.h"
#include "api/simulation_score.h"
#include "api/today_plan.h"
#include "api/train_stat.h"
#include "api/training_domain.h"
#include "api/training_overview.h"
#include "api/user_summary.h"
#include "api/wording.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

namespace {

// Runs one reading; a refusal of the answer is an allowed outcome.
template <typename Read> void tolerate(Read&& read) {
    try {
        read();
    } catch (const MalformedAnswer&) {
    }
}

void readValue(const QJsonValue& v) {
    readInt(v);
    readIntOrNone(v);
    readRealOrNone(v);
    readList(v);
    readInstant(v);
    readFlag(v);
    readBoolOrNone(v);
    readTextOrNone(v);
    readTextsOrNone(v);
    fmtDateTime(readInstant(v));
    formaNr(v, QStringLiteral("întrebare"), QStringLiteral("întrebări"));
    shownValue(v);
    indentJson(v);
    LegalBlock::shown(v);
    if (const auto mode = readTextOrNone(v))
        numarPas(*mode);
    tolerate([&] { requireObject(v); });
}

void readQuestion(const QuestionView& q) {
    q.id();
    tolerate([&] { q.text(); });
    q.imageUrl();
    q.options();
}

void readProgress(const QJsonObject& o) {
    const Progress p(o);
    p.readinessPct(), p.seenPct(), p.learnedPct(), p.correctnessPct(), p.correctness7dPct();
    p.seen(), p.learned(), p.totalQuestions(), p.stateLabel(), p.missing();
    for (const auto& c : p.chapters()) {
        c.chapterId(), c.totalQuestions(), c.seen(), c.learned(), c.wrong();
        c.learnedPct(), c.seenPct(), c.correctnessPct();
        tolerate([&] { c.name(); });
    }
    for (const auto& s : p.lastSimulations())
        s.id(), s.passed(), s.correct(), s.questionCount(), fmtDate(s.finishedAt()), s.secondsUsed();
    p.averageSimulationScore();
    if (const auto today = p.today())
        today->planTarget(), today->answered(), today->simulationRequired(), today->planDone(),
            today->simulations();
    p.streakDays(), p.daysLeft();
    for (const auto& r : p.recommendations())
        tolerate([&] { r.mode(), r.message(); });
}

void readTraining(const QJsonObject& o) {
    const TrainingOverview t(o);
    t.minAnswers(), t.window(), t.minSimulations();
    const auto summary = t.domainsSummary();
    summary.domains(), summary.green(), summary.answered(), summary.correct(), summary.pct(), summary.color();
    const auto stat = [](const TrainStat& s) {
        s.pct(), s.windowAnswered(), s.windowCorrect(), s.answeredTotal(), s.color();
    };
    stat(t.allDomains());
    const auto sims = t.simulations();
    sims.done(), sims.passed(), sims.pct(), sims.color();
    for (const auto& d : t.domains()) {
        d.id(), d.questionCount(), d.chapterNames();
        tolerate([&] { d.name(); });
        stat(d.stat());
    }
    explicatieTreapta(t.window(), t.minAnswers(), true);
}

void readExam(const QJsonObject& o) {
    tolerate([&] {
        const ExamView e(o);
        e.id(), e.questionCount(), e.maxWrong(), e.correctCount(), e.wrongCount(), e.answeredCount();
        e.passed(), e.revealsAnswers(), e.startedAt(), e.deadlineAt(), e.duration();
        tolerate([&] { e.category(), e.mode(); });
        for (const auto& q : e.questions()) {
            readQuestion(q.question());
            q.video();
        }
        for (const auto& r : e.recommendations())
            tolerate([&] { r.mode(), r.message(); });
    });
}

void readLaw(const QJsonObject& o) {
    const LegalDocument d(o);
    d.lawName(), d.label(), d.title(), d.articles(), d.consolidated(), d.intro(), d.questionSets();
    d.previous(), d.next();
    for (const auto& b : d.blocks())
        b.type(), b.text(), b.number(), b.level(), b.rows(), b.signs();
}

void readRecords(const QJsonObject& o) {
    const Account account(o);
    account.id(), account.email(), account.displayName(), account.emailVerified(), account.hasPassword();
    account.role(), account.isAdmin(), account.twoFactorEmail(), account.twoFactorTotp();
    account.backupCodesRemaining();
    const AnswerResult answer(o);
    answer.correct(), answer.correctAnswers(), answer.explanation(), answer.legalReference(), answer.video();
    answer.finished(), answer.learned();
    const AuditEntry audit(o);
    audit.title(), audit.subtitle();
    const Category category(o);
    tolerate([&] { category.code(); });
    category.rulesKnown(), category.rules();
    const Chapter chapter(o);
    chapter.id(), chapter.count();
    tolerate([&] { chapter.name(); });
    const Goals goals(o);
    goals.examDate(), goals.dailyReminder();
    const HistoryDay day(o);
    day.answered(), day.correct();
    tolerate([&] { day.date(); });
    const QuestionReport report(o);
    report.id(), report.text(), report.subtitle();
    const UserSummary user(o);
    user.id(), user.isAdmin(), user.title(), user.subtitle();
    readQuestion(QuestionView(o));
    readProgress(o);
    readTraining(o);
    readExam(o);
    readLaw(o);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        readRecords(o);
        for (auto it = o.begin(); it != o.end(); ++it)
            readValue(it.value());
    } else if (doc.isArray()) {
        for (const auto& v : doc.array()) {
            readValue(v);
            if (v.isObject())
                readRecords(v.toObject());
        }
    }
    return 0;
}
