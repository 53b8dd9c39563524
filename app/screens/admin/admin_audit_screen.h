#pragma once

#include <QJsonValue>
#include <QWidget>

// "Jurnalul administrării": the latest administration actions, as the service lists them.
class AdminAuditScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminAuditScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const QJsonValue& answer);
};
