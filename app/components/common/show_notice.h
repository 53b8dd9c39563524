#pragma once

#include <QString>
#include <exception>
#include <optional>

class QWidget;

// The bottom notice for a failure: the service's own message for an ApiError, otherwise
// "Eroare: " and the failure's description. Nothing when the calling widget has gone.
void showError(const QWidget* where, const std::exception& error);
void showError(const QWidget* where, std::exception_ptr error);
// An information notice, shown for 4 seconds.
void showInfo(const QWidget* where, const QString& text);

// A failure of a form's request: the service's message for an ApiError, shown under the form by
// the caller; any other failure is shown as a notice and gives nothing.
std::optional<QString> formError(const QWidget* where, const std::exception& error);

// The text showError shows for a failure.
QString errorText(const std::exception& error);
