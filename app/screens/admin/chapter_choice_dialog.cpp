#include "screens/admin/chapter_choice_dialog.h"

#include "api/chapter.h"
#include "components/common/dialog_layout.h"
#include "components/common/dialogs.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Even in a very low window a few chapters stay in sight.
constexpr int kLeastListHeight = 160;

} // namespace

ChapterChoiceDialog::ChapterChoiceDialog(QWidget* parent, const QString& title,
                                         const QList<Chapter>& chapters)
    : DimmedDialog(parent) {
    setObjectName(QStringLiteral("chapterChoiceDialog"));
    setWindowTitle(title);
    box()->setMinimumWidth(400);
    const auto [layout, heading] = addDialogFrame(box(), title, 8);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const Chapter& chapter : chapters) {
        auto* option = new QPushButton(chapter.name(), inner);
        option->setObjectName(QStringLiteral("chapterOption"));
        option->setProperty("variant", QStringLiteral("text"));
        option->setAutoDefault(false);
        const int id = chapter.id();
        connect(option, &QPushButton::clicked, this, [this, id] {
            chosen_ = id;
            accept();
        });
        column->addWidget(option);
    }
    column->addStretch();
    scroll->setWidget(inner);
    // The whole list when the window has room for it; only a list taller than the window scrolls.
    const QMargins outer = this->layout()->contentsMargins();
    const QMargins own = layout->contentsMargins();
    const int room = parent->height() - outer.top() - outer.bottom() - own.top() - own.bottom() -
                     heading->sizeHint().height() - layout->spacing();
    scroll->setMinimumHeight(std::min(inner->sizeHint().height(), std::max(room, kLeastListHeight)));
    layout->addWidget(scroll, 1);
}

QCoro::Task<std::optional<int>> chooseChapter(QWidget* where, QString title, QList<Chapter> chapters) {
    QPointer<ChapterChoiceDialog> dialog = new ChapterChoiceDialog(where->window(), title, chapters);
    const int result = co_await runModal(dialog);
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->chosen();
}
