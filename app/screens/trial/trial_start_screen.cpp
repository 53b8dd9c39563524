/*
 * Offers the daily test by category and starts the chosen one. The constructor lays out a button
 * for each usable category of the application state; a click runs start(), which asks the service
 * for the test and puts the exam page in place of this one. The busy_ flag is shared by all the
 * buttons, so one start at a time is under way.
 */
#include "screens/trial/trial_start_screen.h"

#include "api/trial_requests.h"
#include "components/common/content_page.h"
#include "components/common/show_notice.h"
#include "components/design/antet_pagina.h"
#include "components/design/buton_mare.h"
#include "components/design/buton_tema.h"
#include "components/design/grila_butoane.h"
#include "components/design/icon.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_bar.h"
#include "screens/trial/trial_exam_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QJsonObject>
#include <QPointer>
#include <QVBoxLayout>

TrialStartScreen::TrialStartScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("trialStart"));
    AppState& state = AppScope::read(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Testul gratuit al zilei"), this);
    bar->setLeading(backButton(this));
    bar->addAction(new ButonTema(bar));
    layout->addWidget(bar);

    auto* page = new ContentPage(this, 900, QMargins(16, 16, 16, 16), true);
    page->addWidget(new AntetPagina(
        QStringLiteral("Testul gratuit al zilei, fără cont"),
        Icon::icon(QStringLiteral("play_arrow"), Qt::white, 30, devicePixelRatioF()),
        QStringLiteral("Un test întreg din categoria aleasă, cu ceas, ca la examen. E același toată ziua; în "
                       "fiecare zi e altul. Pentru mai multe teste, explicații și progres, fă-ți cont."),
        QColor::fromRgb(0xFF0A56A3)));
    page->addSpacing(12);
    auto* grid = new GrilaButoane(3, 700);
    for (const Category& category : state.categories) {
        // A category whose rules are not known gets no button, so no test can be started for it
        // from here.
        if (!category.rulesKnown())
            continue;
        const QString code = category.code();
        auto* button =
            new ButonMare(Icon::icon(QStringLiteral("directions_car"), Qt::white, 30, devicePixelRatioF()),
                          category.data().value(QLatin1String("name")).toString(),
                          QStringLiteral("Testul zilei, fără cont"), code == state.categoryCode, grid);
        button->setObjectName(QStringLiteral("trialCategory_") + code);
        // The code is copied into the handler, because the loop's reference to the category is not
        // there to rely on when the click comes.
        connect(button, &ButonMare::clicked, this, [this, code] { start(code); });
        grid->addWidget(button);
    }
    page->addWidget(grid);
    layout->addWidget(page, 1);
}

QCoro::Task<> TrialStartScreen::start(QString category) {
    if (busy_)
        co_return;
    // Set before the request, so a second click, on this or another category, returns at once
    // instead of starting another test.
    busy_ = true;
    QPointer<TrialStartScreen> self(this);
    AppState& state = AppScope::read(this);
    QJsonObject body;
    body.insert(QStringLiteral("category"), category);
    QJsonObject trial;
    try {
        const QJsonValue answer = co_await state.api().post(TrialRequests::kExams, body);
        trial = answer.toObject();
    } catch (const std::exception& error) {
        // The page may have been closed while the request ran. If it is still there, the flag is
        // cleared before the error is shown, and the guest can choose again.
        if (self) {
            busy_ = false;
            showError(this, error);
        }
        co_return;
    }
    if (!self)
        co_return;
    busy_ = false;
    Navigator* navigator = Navigator::of(this);
    // The exam page is given the navigator as its parent, not this page, whose place it takes.
    navigator->replace(new TrialExamScreen(trial, navigator));
}
