#include "screens/admin/admin_questions_screen.h"

#include "api/admin_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/error_text.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/design/icon.h"
#include "components/test_layout/clamped_label.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "screens/admin/admin_question_edit_screen.h"
#include "screens/admin/chapter_choice_dialog.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPageSize = 50;

// A question's card: a click beside the check box opens the editor.
class QuestionCard : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void()> onOpen;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen)
            onOpen();
    }
};

QToolButton* iconButton(const QString& icon, const QString& tip, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    Icon::apply(button, icon, QPalette::WindowText, 24);
    return button;
}

} // namespace

AdminQuestionsScreen::AdminQuestionsScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminQuestionsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new TopBar(QStringLiteral("Întrebări (0)"), this);
    bar_->setLeading(backButton(this));
    QToolButton* add =
        iconButton(QStringLiteral("add"), QStringLiteral("Întrebare nouă"), QStringLiteral("add"), bar_);
    connect(add, &QToolButton::clicked, this, [this] { openEditor(std::nullopt); });
    bar_->addAction(add);
    for (QWidget* action : topActions(bar_))
        bar_->addAction(action);
    layout->addWidget(bar_);

    auto* content = new ContentPage(this, 1000, {16, 16, 16, 16}, false);
    layout->addWidget(content, 1);

    // Each row is a widget of the page, so the rows keep their order above its closing stretch.
    auto* searchBox = new QWidget(content);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(content);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Caută în text, slug sau id extern"));
    search_->setAccessibleName(search_->placeholderText());
    QToolButton* find =
        iconButton(QStringLiteral("search"), QStringLiteral("Caută"), QStringLiteral("find"), content);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(find);
    content->addWidget(searchBox);
    connect(find, &QToolButton::clicked, this, [this] { load(true); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { load(true); });

    auto* filterBox = new QWidget(content);
    auto* filters = new QHBoxLayout(filterBox);
    filters->setContentsMargins(0, 0, 0, 0);
    category_ = new QComboBox(content);
    category_->setObjectName(QStringLiteral("categoryFilter"));
    category_->addItem(QStringLiteral("Toate categoriile"));
    for (const Category& category : AppScope::read(this).categories)
        category_->addItem(category.code(), category.code());
    chapter_ = new QComboBox(content);
    chapter_->setObjectName(QStringLiteral("chapterFilter"));
    chapter_->addItem(QStringLiteral("Toate capitolele"));
    active_ = new QComboBox(content);
    active_->setObjectName(QStringLiteral("activeFilter"));
    active_->addItem(QStringLiteral("Active și inactive"));
    active_->addItem(QStringLiteral("Numai active"), true);
    active_->addItem(QStringLiteral("Numai inactive"), false);
    for (QComboBox* box : {category_, chapter_, active_}) {
        filters->addWidget(box);
        connect(box, &QComboBox::activated, this, [this] { load(true); });
    }
    reported_ = new QCheckBox(QStringLiteral("Cu semnalări"), content);
    reported_->setObjectName(QStringLiteral("reportedFilter"));
    filters->addWidget(reported_);
    connect(reported_, &QCheckBox::toggled, this, [this] { load(true); });
    filters->addStretch();
    content->addWidget(filterBox);

    error_ = new ErrorText(QString(), content);
    error_->setObjectName(QStringLiteral("listError"));
    error_->hide();
    content->addWidget(error_);
    auto* cardBox = new QWidget(content);
    cards_ = new QVBoxLayout(cardBox);
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(8);
    content->addWidget(cardBox);
    spinner_ = new Spinner(content);
    spinner_->hide();
    content->addWidget(spinner_, 0, Qt::AlignHCenter);
    more_ = new QPushButton(content);
    more_->setObjectName(QStringLiteral("more"));
    more_->setProperty("variant", QStringLiteral("text"));
    more_->hide();
    connect(more_, &QPushButton::clicked, this, [this] { load(false); });
    content->addWidget(more_, 0, Qt::AlignHCenter);

    selectionBar_ = new QFrame(this);
    selectionBar_->setObjectName(QStringLiteral("selectionBar"));
    selectionBar_->setProperty("card", true);
    auto* barRow = new QHBoxLayout(selectionBar_);
    barRow->setContentsMargins(16, 8, 16, 8);
    selectionCount_ = new PlainLabel(selectionBar_);
    selectionCount_->setObjectName(QStringLiteral("selectionCount"));
    auto* clear = new QPushButton(QStringLiteral("Deselectează"), selectionBar_);
    clear->setObjectName(QStringLiteral("deselect"));
    clear->setProperty("variant", QStringLiteral("text"));
    auto* moveButton = new QPushButton(QStringLiteral("Mută în capitol"), selectionBar_);
    moveButton->setObjectName(QStringLiteral("move"));
    Icon::apply(moveButton, QStringLiteral("drive_file_move"), QPalette::ButtonText, 20);
    barRow->addWidget(selectionCount_, 1);
    barRow->addWidget(clear);
    barRow->addWidget(moveButton);
    selectionBar_->hide();
    layout->addWidget(selectionBar_);
    connect(clear, &QPushButton::clicked, this, [this] {
        selection_.clear();
        render();
    });
    connect(moveButton, &QPushButton::clicked, this, [this] { move(); });

    start();
}

QCoro::Task<> AdminQuestionsScreen::start() {
    QPointer<AdminQuestionsScreen> self(this);
    Api& api = AppScope::read(this).api();
    try {
        const QJsonValue answer = co_await api.get(AdminRequests::kChapters);
        if (!self)
            co_return;
        for (const QJsonObject& item : readList(answer))
            chapters_.append(Chapter(item));
        fillChapterFilter();
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        error_->setText(errorText(error));
        error_->show();
    }
    co_await load(true);
}

void AdminQuestionsScreen::fillChapterFilter() {
    for (const Chapter& chapter : std::as_const(chapters_))
        chapter_->addItem(chapter.name() + QStringLiteral(" (") + QString::number(chapter.count()) + u')',
                          chapter.id());
}

QCoro::Task<> AdminQuestionsScreen::load(bool fresh) {
    QPointer<AdminQuestionsScreen> self(this);
    if (fresh) {
        ++generation_;
        nextPage_ = 0;
        questions_.clear();
        selection_.clear();
    }
    const int generation = generation_;
    const int page = nextPage_;
    loading_ = true;
    render();
    Api::Query query{{QStringLiteral("page"), QString::number(page)},
                     {QStringLiteral("size"), QString::number(kPageSize)}};
    if (const QString text = search_->text().trimmed(); !text.isEmpty())
        query.insert(QStringLiteral("search"), text);
    if (category_->currentData().isValid())
        query.insert(QStringLiteral("category"), category_->currentData().toString());
    if (chapter_->currentData().isValid())
        query.insert(QStringLiteral("chapterId"), QString::number(chapter_->currentData().toInt()));
    if (active_->currentData().isValid())
        query.insert(QStringLiteral("active"),
                     active_->currentData().toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    if (reported_->isChecked())
        query.insert(QStringLiteral("reported"), QStringLiteral("true"));
    std::optional<QString> failure;
    QJsonObject answer;
    try {
        answer = requireObject(co_await AppScope::read(this).api().get(AdminRequests::kQuestions, query));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self || generation != generation_)
        co_return;
    if (failure) {
        error_->setText(*failure);
        error_->show();
    } else {
        questions_.append(readList(answer.value(QLatin1String("items"))));
        total_ = readInt(answer.value(QLatin1String("total")));
        // Only a page that arrived moves on: "Încă" after a failure asks for the same page again.
        nextPage_ = page + 1;
        error_->hide();
    }
    loading_ = false;
    render();
}

void AdminQuestionsScreen::render() {
    bar_->setTitle(QStringLiteral("Întrebări (") + QString::number(total_) + u')');
    while (QLayoutItem* item = cards_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QJsonObject& question : std::as_const(questions_))
        cards_->addWidget(card(question));
    spinner_->setVisible(loading_);
    const int left = total_ - int(questions_.size());
    more_->setVisible(!loading_ && left > 0);
    more_->setText(QStringLiteral("Încă ") + QString::number(std::min(kPageSize, left)));
    selectionBar_->setVisible(!selection_.isEmpty());
    selectionCount_->setText(
        nr(int(selection_.size()), QStringLiteral("selectată"), QStringLiteral("selectate")));
}

QWidget* AdminQuestionsScreen::card(const QJsonObject& question) {
    auto* frame = new QuestionCard;
    frame->setObjectName(QStringLiteral("question"));
    frame->setProperty("card", true);
    frame->setCursor(Qt::PointingHandCursor);
    const int id = readInt(question.value(QLatin1String("id")));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 10, 12, 10);
    auto* check = new QCheckBox(frame);
    check->setObjectName(QStringLiteral("select"));
    check->setAccessibleName(QStringLiteral("Selectează #") + QString::number(id));
    check->setChecked(selection_.contains(id));
    connect(check, &QCheckBox::toggled, this, [this, id](bool on) { toggle(id, on); });
    row->addWidget(check, 0, Qt::AlignTop);

    const int chapterId = readInt(question.value(QLatin1String("chapterId")));
    QString chapterName = QString::number(chapterId);
    for (const Chapter& chapter : std::as_const(chapters_))
        if (chapter.id() == chapterId)
            chapterName = chapter.name();
    QString subtitle = u'#' + QString::number(id) + QStringLiteral(" · ") + chapterName +
                       QStringLiteral(" · corect ") +
                       question.value(QLatin1String("correctAnswers")).toString();
    if (!readFlag(question.value(QLatin1String("active"))))
        subtitle += QStringLiteral(" · INACTIVĂ");
    if (readTextOrNone(question.value(QLatin1String("imagePath"))))
        subtitle += QStringLiteral(" · cu imagine");
    subtitle += QStringLiteral(" · v") + QString::number(readInt(question.value(QLatin1String("version"))));
    if (const int reports = readInt(question.value(QLatin1String("openReports"))); reports > 0)
        subtitle +=
            QStringLiteral(" · ") + nr(reports, QStringLiteral("semnalare"), QStringLiteral("semnalări"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString text = question.value(QLatin1String("text")).toString();
    auto* title = new ClampedLabel(2, 1.3, frame);
    title->setText(text);
    title->setToolTip(PlainLabel::asToolTip(text));
    title->setObjectName(QStringLiteral("questionText"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* sub = new PlainLabel(subtitle, frame);
    sub->setObjectName(QStringLiteral("questionSubtitle"));
    sub->setProperty("muted", true);
    sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    frame->onOpen = [this, id] { openEditor(id); };
    return frame;
}

void AdminQuestionsScreen::toggle(int id, bool on) {
    if (on && !selection_.contains(id))
        selection_.append(id);
    if (!on)
        selection_.removeAll(id);
    selectionBar_->setVisible(!selection_.isEmpty());
    selectionCount_->setText(
        nr(int(selection_.size()), QStringLiteral("selectată"), QStringLiteral("selectate")));
}

QCoro::Task<> AdminQuestionsScreen::move() {
    QPointer<AdminQuestionsScreen> self(this);
    const int count = int(selection_.size());
    const auto chapterId = co_await chooseChapter(
        this,
        QStringLiteral("Mută ") + nr(count, QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
            QStringLiteral(" în capitolul"),
        chapters_);
    if (!self || !chapterId)
        co_return;
    QJsonArray ids;
    for (int id : std::as_const(selection_))
        ids.append(id);
    const QJsonObject body{{QStringLiteral("questionIds"), ids}, {QStringLiteral("chapterId"), *chapterId}};
    QJsonValue answer;
    try {
        answer = co_await AppScope::read(this).api().post(AdminRequests::kMoveQuestions, body);
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    showInfo(this, QStringLiteral("Mutate: ") +
                       QString::number(readInt(answer.toObject().value(QLatin1String("moved")))) + u'.');
    co_await load(true);
}

QCoro::Task<> AdminQuestionsScreen::openEditor(std::optional<int> id) {
    QPointer<AdminQuestionsScreen> self(this);
    Navigator* navigator = Navigator::of(this);
    const QVariant saved = co_await navigator->push(new AdminQuestionEditScreen(id, chapters_, navigator));
    if (self && saved.toBool())
        co_await load(true);
}
