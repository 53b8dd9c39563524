#include "screens/progress/exam_date_dialog.h"

#include <QCalendarWidget>
#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ExamDateDialog::ExamDateDialog(QWidget* window, std::optional<QDate> examDate, QDate today)
    : DimmedDialog(window) {
    setObjectName(QStringLiteral("examDateDialog"));
    setWindowTitle(QStringLiteral("Data examenului"));
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(16);
    auto* heading = new QLabel(QStringLiteral("Data examenului"), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(heading);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("examCalendar"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setDateRange(today, today.addDays(kLastDay));
    calendar_->setSelectedDate(initialDay(examDate, today));
    layout->addWidget(calendar_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Renunță"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("Alege"), this);
    ok->setObjectName(QStringLiteral("confirm"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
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
    dialog->setModal(true);
    dialog->show();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->chosen();
}
