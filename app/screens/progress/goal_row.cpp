#include "screens/progress/goal_row.h"

#include "api/formatters.h"
#include "api/progress_requests.h"
#include "components/common/show_notice.h"
#include "components/design/icon.h"
#include "components/design/switch.h"
#include "screens/progress/exam_date_dialog.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget* texts(const QString& title, const QString& subtitle, const char* titleName, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* heading = new PlainLabel(title, box);
    heading->setObjectName(QString::fromLatin1(titleName));
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* below = new PlainLabel(subtitle, box);
    below->setProperty("muted", true);
    below->setWordWrap(true);
    column->addWidget(below);
    return box;
}

} // namespace

GoalRow::GoalRow(const Goals& goals, QString category, std::function<void()> reload, QWidget* parent)
    : QFrame(parent)
    , goals_(goals)
    , category_(std::move(category))
    , reload_(std::move(reload)) {
    setObjectName(QStringLiteral("goalRow"));
    setProperty("card", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);

    const std::optional<QDate> examDate = goals_.examDate();
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(12);
    auto* calendar = new PlainLabel(this);
    calendar->setPixmap(Icon::pixmap(QStringLiteral("calendar_today"), palette().color(QPalette::WindowText),
                                     24, devicePixelRatioF()));
    dateRow->addWidget(calendar);
    dateRow->addWidget(texts(examDate ? fmtDate(examDate->startOfDay()) : QStringLiteral("Nicio dată aleasă"),
                             QStringLiteral("Planul zilnic se calculează din zilele rămase."), "examDate",
                             this),
                       1);
    choose_ = new QPushButton(QStringLiteral("Alege"), this);
    choose_->setObjectName(QStringLiteral("chooseExamDate"));
    choose_->setProperty("variant", QStringLiteral("text"));
    choose_->setCursor(Qt::PointingHandCursor);
    connect(choose_, &QPushButton::clicked, this, [this] { choose(); });
    dateRow->addWidget(choose_);
    if (examDate) {
        clear_ = new QToolButton(this);
        clear_->setObjectName(QStringLiteral("clearExamDate"));
        clear_->setToolTip(QStringLiteral("Șterge data"));
        clear_->setAccessibleName(clear_->toolTip());
        clear_->setCursor(Qt::PointingHandCursor);
        Icon::apply(clear_, QStringLiteral("close"), QPalette::WindowText, 22);
        connect(clear_, &QToolButton::clicked, this, [this] { save(std::nullopt, goals_.dailyReminder()); });
        dateRow->addWidget(clear_);
    }
    column->addLayout(dateRow);

    auto* reminderRow = new QHBoxLayout;
    reminderRow->addWidget(texts(QStringLiteral("Notificare zilnică dacă nu am făcut planul"),
                                 QStringLiteral("Pe email (cu acordul tău)."), "reminderTitle", this),
                           1);
    reminder_ = new Switch(QStringLiteral("Notificare zilnică dacă nu am făcut planul"), this);
    reminder_->setObjectName(QStringLiteral("dailyReminder"));
    reminder_->setChecked(goals_.dailyReminder());
    connect(reminder_, &Switch::clicked, this, [this](bool on) {
        // The switch shows the saved choice; the reloaded page shows the new one.
        reminder_->setChecked(goals_.dailyReminder());
        save(goals_.examDate(), on);
    });
    reminderRow->addWidget(reminder_);
    column->addLayout(reminderRow);
}

QCoro::Task<> GoalRow::choose() {
    QPointer<GoalRow> self(this);
    const std::optional<QDate> day = co_await chooseExamDate(this, goals_.examDate());
    if (!self || !day)
        co_return;
    co_await save(day, goals_.dailyReminder());
}

QCoro::Task<> GoalRow::save(std::optional<QDate> examDate, bool dailyReminder) {
    QPointer<GoalRow> self(this);
    Api& api = AppScope::read(this).api();
    setBusy(true);
    try {
        co_await api.put(ProgressRequests::goals(category_),
                         ProgressRequests::goalsBody(examDate, dailyReminder));
        if (!self)
            co_return;
        setBusy(false);
        reload_();
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        setBusy(false);
        showError(self, error);
    }
}

void GoalRow::setBusy(bool busy) {
    choose_->setEnabled(!busy);
    if (clear_)
        clear_->setEnabled(!busy);
    reminder_->setEnabled(!busy);
}
