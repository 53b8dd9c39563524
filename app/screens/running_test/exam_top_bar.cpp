/*
 * Builds the bar of a running test and adapts it to the window width. The exit button only calls
 * the callback it was given, so what leaving involves is up to the page.
 */
#include "screens/running_test/exam_top_bar.h"

#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/top_actions/top_bar.h"

#include <QPushButton>

namespace {
constexpr int kExitWidth = 160;
constexpr int kNarrowHeight = 46;
} // namespace

TopBar* examTopBar(QWidget* page, const QString& title, std::function<void()> exit) {
    auto* bar = new TopBar(title, page);
    auto* button = new QPushButton(QStringLiteral("Ieși din test"), bar);
    button->setObjectName(QStringLiteral("exitTest"));
    button->setProperty("variant", QStringLiteral("text"));
    button->setFixedWidth(kExitWidth);
    button->setCursor(Qt::PointingHandCursor);
    Icon::apply(button, QStringLiteral("arrow_back"), QPalette::Highlight, 20);
    // With the page as context, the connection ends when the page is destroyed, so the callback
    // cannot run after that.
    QObject::connect(button, &QPushButton::clicked, page, std::move(exit));
    bar->setLeading(button);
    bar->addAction(new ButonTema(bar));
    return bar;
}

// The title is passed on each call because the narrow form empties it and widening has to put it
// back.
void setExamTopBarNarrow(TopBar* bar, const QString& title, bool narrow) {
    bar->setFixedHeight(narrow ? kNarrowHeight : TopBar::kHeight);
    // Emptied rather than hidden, so the theme button stays at the right end.
    bar->setTitle(narrow ? QString() : title);
}
