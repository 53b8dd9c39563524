#include "screens/progress/exam_date_dialog.h"

#include "components/common/dialog_layout.h"
#include "components/common/dialogs.h"
#include "components/design/icon.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

ExamDateDialog::ExamDateDialog(QWidget* window, std::optional<QDate> examDate, QDate today)
    : DimmedDialog(window) {
    setObjectName(QStringLiteral("examDateDialog"));
    setWindowTitle(QStringLiteral("Data examenului"));
    QVBoxLayout* layout = addDialogFrame(box(), windowTitle(), 16).layout;

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("examCalendar"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setDateRange(today, today.addDays(kLastDay));
    calendar_->setSelectedDate(initialDay(examDate, today));
    // The stock month arrows are green pictures; these take the theme's text colour.
    const QColor arrows = palette().color(QPalette::WindowText);
    for (const auto& [button, icon] : {std::pair{"qt_calendar_prevmonth", "chevron_left"},
                                       std::pair{"qt_calendar_nextmonth", "chevron_right"}})
        if (auto* arrow = calendar_->findChild<QToolButton*>(QLatin1String(button)))
            arrow->setIcon(Icon::icon(QLatin1String(icon), arrows, 24, devicePixelRatioF()));
    layout->addWidget(calendar_);

    addDialogButtons(this, layout,
                     {.primaryText = QStringLiteral("Alege"), .primaryName = QStringLiteral("confirm")});
    // Enter or a double click on a day chooses it.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    calendar_->setFocus();
}

QDate ExamDateDialog::chosen() const {
    return calendar_->selectedDate();
}

QDate ExamDateDialog::initialDay(std::optional<QDate> examDate, QDate today) {
    const QDate wanted = examDate.value_or(today.addDays(kDefaultDay));
    return std::clamp(wanted, today, today.addDays(kLastDay));
}

QCoro::Task<std::optional<QDate>> chooseExamDate(QWidget* where, std::optional<QDate> examDate) {
    QPointer<ExamDateDialog> dialog = new ExamDateDialog(where->window(), examDate, QDate::currentDate());
    const int result = co_await runModal(dialog);
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->chosen();
}
