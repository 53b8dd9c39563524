/*
 * Shows how the guest test ended, built once from the finished exam handed to the constructor. The
 * header carries the verdict, the score and a ring with the share of right answers; below it come
 * the way to the questions, the invitation to create an account and the mistakes by chapter. The
 * parts that depend on data are left out when the result has none. The page keeps its own copy of
 * the result, because the review is only created when its button is clicked.
 */
#include "screens/trial/trial_result_screen.h"

#include "api/formatters.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/design/antet_pagina.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/design/placuta.h"
#include "components/design/section_title.h"
#include "components/procente/inel_procent.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_bar.h"
#include "screens/running_test/result_summary.h"
#include "screens/trial/trial_review_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TrialResultScreen::TrialResultScreen(ExamView result, QWidget* parent)
    : QWidget(parent)
    , result_(std::move(result)) {
    setObjectName(QStringLiteral("trialResult"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Rezultatul testului zilei"), this);
    bar->setLeading(backButton(this));
    bar->addAction(new ButonTema(bar));
    layout->addWidget(bar);

    auto* page = new ContentPage(this, 900, QMargins(16, 16, 16, 16), true);
    const QString summary = scoreSummary(result_);
    const Verdict verdict = verdictOf(result_.passed(), QStringLiteral("Ai terminat testul gratuit"));
    InelProcent* ring = nullptr;
    // No ring for a result without questions, as the share would divide by zero. The 100.0 keeps
    // the division in floating point: 22 right out of 26 give about 84.6.
    if (result_.questionCount() != 0)
        ring = new InelProcent(result_.correctCount() * 100.0 / result_.questionCount(),
                               QStringLiteral("corecte"));
    page->addWidget(new AntetPagina(
        verdict.title, Icon::icon(verdict.icon, Qt::white, 30, devicePixelRatioF()),
        QStringLiteral("Testul gratuit al zilei · categoria ") + result_.category() + u'\n' + summary,
        QColor::fromRgb(verdict.colour), ring));
    if (!result_.questions().isEmpty()) {
        page->addSpacing(10);
        auto* review =
            new QPushButton(QStringLiteral("Vezi întrebările testului (%1)").arg(result_.questions().size()));
        review->setObjectName(QStringLiteral("reviewButton"));
        review->setFixedHeight(56);
        review->setCursor(Qt::PointingHandCursor);
        Icon::apply(review, QStringLiteral("checklist"), QPalette::HighlightedText, 22);
        // The summary is captured by value because a click comes after the constructor has
        // returned; the review thus repeats the very text of this header.
        connect(review, &QPushButton::clicked, this, [this, summary] {
            Navigator* navigator = Navigator::of(this);
            navigator->push(new TrialReviewScreen(result_, summary, navigator));
        });
        page->addWidget(review);
    }
    page->addSpacing(18);
    page->addWidget(invitation());

    // The section title belongs to the rows, so with no mistakes listed both are left out.
    if (!result_.mistakesByChapter().isEmpty()) {
        page->addSpacing(18);
        page->addWidget(new SectionTitle(QStringLiteral("Greșelile pe capitole")));
        for (const QJsonObject& entry : result_.mistakesByChapter()) {
            auto* row = new QFrame;
            row->setObjectName(QStringLiteral("mistakeRow"));
            row->setProperty("card", true);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(14, 8, 14, 8);
            auto* name = new PlainLabel(entry.value(QLatin1String("chapterName")).toString(), row);
            name->setWordWrap(true);
            // The stretch of 1 gives the name all the spare width, so a long chapter name wraps
            // while the number of mistakes keeps its place at the end of the row.
            line->addWidget(name, 1);
            line->addWidget(new PlainLabel(QString::number(asInt(entry.value(QLatin1String("wrong")))), row));
            page->addWidget(row);
        }
    }
    layout->addWidget(page, 1);
}

// The text depends on whether passed() holds a value at all, not on whether it is true: a failed
// test gets the same words as a passed one. A result without that value is presented by its number
// of questions, and the guest is invited to whole exam tests instead.
QWidget* TrialResultScreen::invitation() {
    const QString text =
        result_.passed().has_value()
            ? QStringLiteral(
                  "Testul gratuit e același toată ziua; mâine e altul. Fă-ți cont ca să-ți vezi progresul pe "
                  "capitole, nivelul de pregătire și să înveți întrebările greșite.")
            : QStringLiteral("Testul gratuit are ") +
                  nr(result_.questionCount(), QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
                  QStringLiteral(
                      ". Fă-ți cont ca să faci teste întregi de examen, să-ți vezi progresul pe capitole "
                      "și să înveți întrebările greșite.");
    // Created without a parent, since it goes into the Placuta returned below, which the
    // constructor then places on the page.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* label = new PlainLabel(text, content);
    label->setObjectName(QStringLiteral("invitation"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 15.5px; line-height: 1.4;"));
    column->addWidget(label);
    auto* create = new QPushButton(QStringLiteral("Creează cont"), content);
    create->setObjectName(QStringLiteral("createAccount"));
    create->setCursor(Qt::PointingHandCursor);
    create->setStyleSheet(QStringLiteral("QPushButton { background: #F7B500; color: #1B2029; }"));
    connect(create, &QPushButton::clicked, this, &TrialResultScreen::createAccount);
    column->addWidget(create, 0, Qt::AlignLeft);
    return new Placuta(content, QColor::fromRgb(0xFF0A56A3), 18, QMargins(16, 16, 16, 16));
}

// Registration is asked for first and the page closed last, because both lookups start from this
// page.
void TrialResultScreen::createAccount() {
    AppScope::read(this).askToRegister();
    Navigator::of(this)->close(this);
}
