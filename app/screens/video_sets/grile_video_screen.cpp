/*
 * Lists the chapters of the current category that have questions with video, and opens them for
 * learning or for solving. The constructor hands a Loader the request and page(), which turns the
 * answer into a header and one card per chapter. Each card has two buttons that create the
 * matching page on click and pass it to open(), which waits for that page to close and then
 * notifies the application state. The category is read once, at construction, so the request, the
 * empty text and the opened pages agree on it.
 */
#include "screens/video_sets/grile_video_screen.h"

#include "api/api.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/learning_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/icon.h"
#include "components/design/wrap_row.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/video_sets/video_grile_screen.h"
#include "screens/video_sets/video_invata_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

GrileVideoScreen::GrileVideoScreen(QWidget* parent)
    : QWidget(parent)
    , category_(AppScope::read(this).categoryCode) {
    setObjectName(QStringLiteral("grileVideoScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Grile cu video"));
    Api& api = AppScope::read(this).api();
    // Worked out here and copied into the request function, which runs on its own later and should
    // not depend on this constructor's locals.
    const QString path = LearningRequests::videoChapters(category_);
    layout->addWidget(Loader::create<QJsonValue>(
                          this,
                          [&api, path]() -> QCoro::Task<QJsonValue> { co_return co_await api.get(path); },
                          [this](const QJsonValue& answer, const Loader::Reload&) { return page(answer); }),
                      1);
}

QWidget* GrileVideoScreen::page(const QJsonValue& answer) {
    auto* content = new ContentPage(nullptr, 900, QMargins(16, 16, 16, 16), true);
    content->addWidget(new AntetPagina(
        QStringLiteral("Grile cu video"),
        Icon::icon(QStringLiteral("ondemand_video"), Qt::white, 30, devicePixelRatioF()),
        QStringLiteral("„Învață cu video”: grilele explicate, video după video. „Rezolvă grilele”: la "
                       "răspuns vin video-ul și explicația."),
        QColor::fromRgb(0xFF0A56A3)));
    const QList<QJsonObject> chapters = readList(answer);
    // An empty list still gives a full page, with the header and a sentence naming the category,
    // so the user sees that nothing is there rather than a blank area.
    if (chapters.isEmpty()) {
        auto* empty =
            new PlainLabel(QStringLiteral("Pentru categoria %1 nu sunt încă grile cu video.").arg(category_));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setWordWrap(true);
        content->addWidget(empty);
    }
    for (const QJsonObject& chapter : chapters)
        content->addWidget(chapterCard(chapter));
    // The stretch takes up the height left over, so a few cards stay together at the top instead
    // of being spread out.
    content->column()->addStretch();
    return content;
}

QWidget* GrileVideoScreen::chapterCard(const QJsonObject& chapter) {
    const int id = readInt(chapter.value(QLatin1String("id")));
    const QJsonValue nameValue = chapter.value(QLatin1String("name"));
    // A name that is not a JSON string is converted through QVariant, since toString() on the JSON
    // value would give an empty text: the number 12 becomes "12".
    const QString name = nameValue.isString() ? nameValue.toString() : nameValue.toVariant().toString();
    const QJsonValue count = chapter.value(QLatin1String("count"));

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("videoChapter"));
    card->setProperty("card", true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);

    auto* icon = new PlainLabel(card);
    const QColor highlight = palette().color(QPalette::Highlight);
    icon->setPixmap(Icon::pixmap(QStringLiteral("ondemand_video"), highlight, 24, devicePixelRatioF()));
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    QColor tint = highlight;
    tint.setAlphaF(0.14);
    // HexArgb keeps the alpha in the colour's text; the plain form would lose it and paint the
    // square in the full highlight colour, hiding the icon drawn in that same colour.
    icon->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(tint.name(QColor::HexArgb)));
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new PlainLabel(name, card);
    title->setObjectName(QStringLiteral("videoChapterName"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // The count is read as a number for the digits, while formaNr() gets the raw JSON value to
    // choose between the singular and the plural wording.
    auto* line =
        new PlainLabel(QString::number(readInt(count)) + u' ' +
                           formaNr(count, QStringLiteral("grilă cu video"), QStringLiteral("grile cu video")),
                       card);
    line->setProperty("muted", true);
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);

    auto* learn = new QPushButton(QStringLiteral("Învață cu video"), card);
    learn->setObjectName(QStringLiteral("videoLearn"));
    learn->setProperty("variant", QStringLiteral("tonal"));
    learn->setStyleSheet(
        QStringLiteral("QPushButton { background: palette(button); color: palette(highlight); }"));
    learn->setCursor(Qt::PointingHandCursor);
    Icon::apply(learn, QStringLiteral("video_library"), QPalette::Highlight, 20);
    // The id and name are copied, as the chapter object is gone by the time of the click. The
    // learning page is created only then, with the navigator as parent.
    connect(learn, &QPushButton::clicked, this,
            [this, id, name] { open(new VideoInvataScreen(category_, id, name, Navigator::of(this))); });
    auto* solve = new QPushButton(QStringLiteral("Rezolvă grilele"), card);
    solve->setObjectName(QStringLiteral("videoSolve"));
    solve->setCursor(Qt::PointingHandCursor);
    Icon::apply(solve, QStringLiteral("quiz"), QPalette::HighlightedText, 20);
    connect(solve, &QPushButton::clicked, this,
            [this, id, name] { open(new VideoGrileScreen(category_, id, name, Navigator::of(this))); });
    // In a narrow window the buttons go one under the other rather than past the card's edge.
    auto* buttons = new WrapRow(card);
    buttons->addWidget(learn);
    buttons->addWidget(solve);
    row->addWidget(buttons);
    return card;
}

QCoro::Task<> GrileVideoScreen::open(QWidget* page) {
    // The state outlives this page, which may be gone (signed out) when the chapter page closes.
    AppState& state = AppScope::read(this);
    // Resumes when the opened page closes. From here on only the local state may be used, no
    // member of this page; the bump comes last so that it follows whatever was done in the
    // chapter.
    co_await Navigator::of(this)->push(page);
    state.bump();
}
