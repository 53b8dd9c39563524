#pragma once

#include <QHash>
#include <QJsonValue>
#include <QWidget>

// "Jurnalul administrării": the latest administration actions, as the service lists them, in words.
class AdminAuditScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminAuditScreen(QWidget* parent = nullptr);

private:
    // The log and the names of the chapters that its entries give by id.
    struct Log {
        QJsonValue entries;
        QHash<int, QString> chapterNames;
    };

    QWidget* page(const Log& log);
};
