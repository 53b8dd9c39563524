#pragma once

#include "components/common/dimmed_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <optional>

class QCalendarWidget;

// The calendar on which the exam day is chosen: from today to 730 days on.
class ExamDateDialog : public DimmedDialog {
    Q_OBJECT

public:
    static constexpr int kLastDay = 730;
    static constexpr int kDefaultDay = 30;

    ExamDateDialog(QWidget* window, std::optional<QDate> examDate, QDate today);

    QCalendarWidget* calendar() const { return calendar_; }
    QDate chosen() const;

    // The day the calendar opens on: the exam date, or 30 days on without one; a date outside the
    // choosable days gives the nearest one.
    static QDate initialDay(std::optional<QDate> examDate, QDate today);

private:
    QCalendarWidget* calendar_;
};

// The chosen day, or none when the calendar was closed without choosing.
QCoro::Task<std::optional<QDate>> chooseExamDate(QWidget* where, std::optional<QDate> examDate);
