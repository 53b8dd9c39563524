#pragma once

#include <QObject>
#include <QVariant>

// Carries a pushed page's result to whoever awaits the push.
class PageCompletion : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void finished(const QVariant& result);
};
