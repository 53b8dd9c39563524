#include "screens/home/tests_screen.h"

#include "api/progress_requests.h"
#include "api/wording.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/buton_mare.h"
#include "components/design/grila_butoane.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "screens/exam/test_launcher.h"
#include "screens/home/card_pas.h"
#include "screens/home/step_texts.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QCoro::Task<Progress> loadProgress(Api& api, QString category) {
    const QJsonValue answer = co_await api.get(ProgressRequests::progress(category));
    co_return Progress(answer.toObject());
}

QLabel* explanation(const QString& text, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

} // namespace

TestsScreen::TestsScreen(std::function<void()> openChapters, QWidget* parent)
    : QWidget(parent)
    , openChapters_(std::move(openChapters)) {
    setObjectName(QStringLiteral("testsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppState& state = AppScope::read(this);
    Api& api = state.api();
    layout->addWidget(Loader::create<Progress>(
        this, [&api, category = state.categoryCode] { return loadProgress(api, category); },
        [this](const Progress& progress, const Loader::Reload&) { return page(progress); }));
}

QWidget* TestsScreen::page(const Progress& progress) {
    auto* content = new ContentPage(nullptr, 900, {16, 16, 16, 16}, true);
    content->setObjectName(QStringLiteral("testsContent"));
    const std::optional<Category> category = AppScope::read(this).currentCategory();
    const QString order = QStringLiteral("Lucrează în ordinea pașilor.");
    content->addWidget(new AntetPagina(
        QStringLiteral("Teste"), Icon::icon(QStringLiteral("quiz"), Qt::black, 32, devicePixelRatioF()),
        category ? category->data().value(QLatin1String("name")).toString() + QStringLiteral(". ") + order
                 : order,
        QColor::fromRgba(ButonMare::kBrandBlue), nullptr, content));

    content->addWidget(new SectionTitle(QStringLiteral("Pașii tăi, în ordine"), content));
    content->addWidget(
        explanation(QStringLiteral("Fă-i de la 1 la 4. Fiecare spune ce faci și cum te ajută. Pasul "
                                   "la care ești acum e cel galben."),
                    content));
    const QList<Recommendation> recommendations = progress.recommendations();
    const QString current = currentStep(recommendations);
    for (qsizetype k = 0; k < pasi.size(); ++k)
        content->addWidget(
            new CardPas(int(k + 1), pasi.at(k), recommendations, pasi.at(k).mode == current, content));

    const auto start = [this](const QString& mode) { return [this, mode] { startTest(this, mode); }; };
    const auto button = [&](const QString& icon, const QString& title, const QString& subtitle,
                            bool emphasised, std::function<void()> action) {
        auto* b =
            new ButonMare(Icon::icon(icon, Qt::black, 28, devicePixelRatioF()), title, subtitle, emphasised);
        connect(b, &ButonMare::clicked, this, std::move(action));
        return b;
    };

    content->addWidget(new SectionTitle(QStringLiteral("Ca la examen"), content));
    content->addWidget(explanation(
        QStringLiteral("Testul cu regulile examenului: întrebările, timpul și pragul categoriei."), content));
    auto* exam = new GrilaButoane(2, 0, content);
    exam->addWidget(button(QStringLiteral("timer"), modeNames.value(QStringLiteral("simulare")),
                           QStringLiteral("Fără ajutor; răspunsurile corecte le vezi la sfârșit."), true,
                           start(QStringLiteral("simulare"))));
    exam->addWidget(
        button(QStringLiteral("note"), modeNames.value(QStringLiteral("exercitiu")),
               QStringLiteral("Aceleași reguli, dar vezi imediat răspunsul corect și explicația."), false,
               start(QStringLiteral("exercitiu"))));
    content->addWidget(exam);

    content->addWidget(new SectionTitle(QStringLiteral("Învață pe rând"), content));
    content->addWidget(explanation(
        QStringLiteral("Întrebările pe rând, cu explicația după fiecare; cele greșite revin până le știi."),
        content));
    auto* learn = new GrilaButoane(3, 700, content);
    learn->addWidget(button(QStringLiteral("school"), modeNames.value(QStringLiteral("invatare")),
                            QStringLiteral("Toate întrebările categoriei."), false,
                            start(QStringLiteral("invatare"))));
    learn->addWidget(button(QStringLiteral("book"), QStringLiteral("Pe capitole"),
                            QStringLiteral("Alegi capitolul și vezi cât ai făcut din el."), false,
                            openChapters_));
    learn->addWidget(button(QStringLiteral("warning"), modeNames.value(QStringLiteral("capcane")),
                            QStringLiteral("Cele mai greșite întrebări de toți candidații."), false,
                            start(QStringLiteral("capcane"))));
    content->addWidget(learn);
    return content;
}
