#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

// The exam question sets of a chapter or page on a blue plate, each with "Învață" and "Test".
class GrileCapitol : public QWidget {
    Q_OBJECT

public:
    explicit GrileCapitol(const QList<QJsonObject>& sets, QWidget* parent = nullptr);

    // "name (N întrebări)", with the number word agreeing with N.
    static QString setText(const QJsonObject& set);
};
