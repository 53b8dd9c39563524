#pragma once

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <functional>

class QVBoxLayout;
class QWidget;

// The top bar of an administration list page: back, the title, an add button with a plus icon
// when `onAdd` is given, then the top actions. Returns the page's layout for its content.
QVBoxLayout* addAdminTopBar(QWidget* page, const QString& title, std::function<void()> onAdd = {});

// Awaits a change sent to the service: true when it succeeded; a failure is shown with showError
// and gives false, as does a page that closed meanwhile.
QCoro::Task<bool> sendChange(QPointer<QWidget> page, QCoro::Task<QJsonValue> request);
