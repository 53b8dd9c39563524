#pragma once

#include "api/chapter.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedLayout;

// "Ponderi <code>": each chapter's weight in the category's exam simulation; an empty field lets
// the service share by the number of questions.
class AdminWeightsScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminWeightsScreen(QString code, QWidget* parent = nullptr);

private:
    QCoro::Task<> load();
    void showPage(const QJsonObject& weights);
    QCoro::Task<> send(QJsonObject weights, QString message);
    QCoro::Task<> save();

    QString code_;
    QStackedLayout* stack_;
    QList<Chapter> chapters_;
    QMap<int, QLineEdit*> fields_;
};
