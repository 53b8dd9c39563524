#pragma once

#include "api/chapter.h"
#include "api/progress.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

// The chapter page: under "Teste" the catalogue in its official order, under "Progres" the
// chapters from the weakest. Each row shows the user's figures when the service has any.
class CapitoleScreen : public QWidget {
    Q_OBJECT

public:
    explicit CapitoleScreen(bool progressMode, QWidget* parent = nullptr);

private:
    struct Figures {
        QList<Chapter> catalogue;
        Progress progress;
    };

    QCoro::Task<Figures> load();
    QWidget* page(const Figures& figures);

    bool progressMode_;
};
