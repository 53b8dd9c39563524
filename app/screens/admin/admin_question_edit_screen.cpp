#include "screens/admin/admin_question_edit_screen.h"

#include "api/admin_requests.h"
#include "api/api_error.h"
#include "api/category.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/error_text.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/design/chip.h"
#include "components/design/section_title.h"
#include "components/design/switch.h"
#include "components/design/wrap_row.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "screens/admin/lines_editor.h"
#include "screens/admin/question_reports_list.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QComboBox>
#include <QCoro/QCoroNetworkReply>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QStringList kTextKeys = {QStringLiteral("text"),        QStringLiteral("optionA"),
                               QStringLiteral("optionB"),     QStringLiteral("optionC"),
                               QStringLiteral("explanation"), QStringLiteral("legalReference")};

QStringList texts(const QJsonValue& value) {
    return readTextsOrNone(value).value_or(QStringList());
}

} // namespace

AdminQuestionEditScreen::AdminQuestionEditScreen(std::optional<int> id, QList<Chapter> chapters,
                                                 QWidget* parent)
    : QWidget(parent)
    , id_(id)
    , chapters_(std::move(chapters)) {
    setObjectName(QStringLiteral("adminQuestionEditScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new TopBar(QString(), this);
    bar_->setLeading(backButton(this));
    barSave_ = new QPushButton(QStringLiteral("Salvează"), bar_);
    barSave_->setObjectName(QStringLiteral("barSave"));
    barSave_->setProperty("variant", QStringLiteral("text"));
    connect(barSave_, &QPushButton::clicked, this, [this] { save(); });
    bar_->addAction(barSave_);
    for (QWidget* action : topActions(bar_))
        bar_->addAction(action);
    layout->addWidget(bar_);
    stack_ = new QStackedLayout;
    layout->addLayout(stack_, 1);
    updateTitle();
    load();
}

void AdminQuestionEditScreen::updateTitle() {
    if (!id_) {
        bar_->setTitle(QStringLiteral("Întrebare nouă"));
        return;
    }
    QString title = QStringLiteral("Întrebarea #") + QString::number(*id_);
    if (version_)
        title += QStringLiteral(" (v") + QString::number(*version_) + u')';
    bar_->setTitle(title);
}

QCoro::Task<> AdminQuestionEditScreen::load() {
    QPointer<AdminQuestionEditScreen> self(this);
    loading_ = true;
    showSaving();
    auto* spinner = new Spinner(this);
    auto* holder = new QWidget(this);
    (new QVBoxLayout(holder))->addWidget(spinner, 0, Qt::AlignCenter);
    stack_->addWidget(holder);
    stack_->setCurrentWidget(holder);
    if (form_) {
        form_->deleteLater();
        form_ = nullptr;
        formSave_ = nullptr;
        editors_.clear();
    }
    Api& api = AppScope::read(this).api();
    const QString categoryCode = AppScope::read(this).categoryCode;
    std::optional<QString> failure;
    try {
        const QJsonValue tags = co_await api.get(AdminRequests::kTags);
        if (!self)
            co_return;
        allTags_ = readList(tags);
        if (!id_) {
            categories_ = {categoryCode};
        } else {
            const QJsonObject answer = requireObject(co_await api.get(AdminRequests::question(*id_)));
            if (!self)
                co_return;
            const QJsonObject question = answer.value(QLatin1String("question")).toObject();
            for (const QString& key : kTextKeys)
                texts_.insert(key, question.value(key).toString());
            correct_.clear();
            for (const QChar letter : question.value(QLatin1String("correctAnswers")).toString())
                correct_.insert(letter);
            chapterId_ = readInt(question.value(QLatin1String("chapterId")));
            active_ = readFlag(question.value(QLatin1String("active")));
            version_ = readInt(question.value(QLatin1String("version")));
            imagePath_ = readTextOrNone(question.value(QLatin1String("imagePath")));
            slug_ = readTextOrNone(question.value(QLatin1String("slug")));
            categories_ = texts(answer.value(QLatin1String("categories")));
            tags_ = texts(answer.value(QLatin1String("tags")));
            reports_ = readList(answer.value(QLatin1String("reports")));
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    loading_ = false;
    holder->deleteLater();
    updateTitle();
    if (failure) {
        auto* error = new ErrorText(*failure, this);
        error->setObjectName(QStringLiteral("loadError"));
        error->setAlignment(Qt::AlignCenter);
        error->setWordWrap(true);
        stack_->addWidget(error);
        stack_->setCurrentWidget(error);
        barSave_->setEnabled(false);
        co_return;
    }
    showForm();
}

void AdminQuestionEditScreen::showForm() {
    auto* page = new ContentPage(this, 900, {16, 16, 16, 16}, false);
    form_ = page;
    if (id_ && !reports_.isEmpty()) {
        page->addWidget(new SectionTitle(QStringLiteral("Semnalări deschise"), page));
        page->addWidget(new QuestionReportsList(*id_, reports_, page));
        page->addSpacing(16);
    }
    if (imagePath_) {
        auto* picture = new PlainLabel(page);
        picture->setObjectName(QStringLiteral("picture"));
        picture->setFixedHeight(160);
        page->addWidget(picture);
        showImage(picture, *imagePath_);
    }
    const auto addEditor = [&](const QString& key, const QString& label, int lines, int most) {
        auto* caption = new PlainLabel(label, page);
        caption->setProperty("muted", true);
        QPlainTextEdit* edit = linesEditor(texts_.value(key), lines, most, page);
        edit->setObjectName(key);
        edit->setAccessibleName(label);
        caption->setBuddy(edit);
        page->addWidget(caption);
        page->addWidget(edit);
        editors_.insert(key, edit);
    };
    addEditor(QStringLiteral("text"), QStringLiteral("Întrebarea"), 2, 6);
    addEditor(QStringLiteral("optionA"), QStringLiteral("Varianta A"), 1, 5);
    addEditor(QStringLiteral("optionB"), QStringLiteral("Varianta B"), 1, 5);
    addEditor(QStringLiteral("optionC"), QStringLiteral("Varianta C"), 1, 5);

    auto* answers = new QHBoxLayout;
    answers->addWidget(new PlainLabel(QStringLiteral("Răspuns corect: "), page));
    for (const QChar letter : {u'A', u'B', u'C'}) {
        auto* button = new Chip(QString(letter), correct_.contains(letter), page);
        button->setObjectName(QStringLiteral("correct") + letter);
        connect(button, &QPushButton::toggled, this, [this, letter](bool on) {
            if (on)
                correct_.insert(letter);
            else
                correct_.remove(letter);
        });
        answers->addWidget(button);
    }
    answers->addStretch();
    page->addLayout(answers);

    addEditor(QStringLiteral("explanation"), QStringLiteral("Explicația (proprie; verificată de instructor)"),
              3, 7);
    addEditor(QStringLiteral("legalReference"), QStringLiteral("Trimiterea la lege"), 2, 6);

    auto* chapter = new QComboBox(page);
    chapter->setObjectName(QStringLiteral("chapter"));
    chapter->setPlaceholderText(QStringLiteral("Capitolul principal"));
    for (const Chapter& c : std::as_const(chapters_))
        chapter->addItem(c.name(), c.id());
    chapter->setCurrentIndex(chapterId_ ? chapter->findData(*chapterId_) : -1);
    connect(chapter, &QComboBox::activated, this,
            [this, chapter] { chapterId_ = chapter->currentData().toInt(); });
    page->addWidget(chapter);

    page->addWidget(new SectionTitle(QStringLiteral("Categorii de permis"), page));
    auto* categoryChips = new WrapRow(page);
    for (const Category& category : AppScope::read(this).categories) {
        const QString code = category.code();
        auto* button = new Chip(code, categories_.contains(code), categoryChips);
        button->setObjectName(QStringLiteral("category_") + code);
        connect(button, &QPushButton::toggled, this, [this, code](bool on) {
            categories_.removeAll(code);
            if (on)
                categories_.append(code);
        });
        categoryChips->addWidget(button);
    }
    page->addWidget(categoryChips);

    page->addWidget(new SectionTitle(QStringLiteral("Etichete"), page));
    auto* tagChips = new WrapRow(page);
    for (const QJsonObject& tag : std::as_const(allTags_)) {
        const QString code = tag.value(QLatin1String("code")).toString();
        auto* button = new Chip(tag.value(QLatin1String("name")).toString(), tags_.contains(code), tagChips);
        button->setObjectName(QStringLiteral("tag_") + code);
        connect(button, &QPushButton::toggled, this, [this, code](bool on) {
            tags_.removeAll(code);
            if (on)
                tags_.append(code);
        });
        tagChips->addWidget(button);
    }
    page->addWidget(tagChips);

    const QString activeText = QStringLiteral("Activă (apare în teste și pe site)");
    auto* activeRow = new QHBoxLayout;
    auto* active = new Switch(activeText, page);
    active->setObjectName(QStringLiteral("active"));
    active->setChecked(active_);
    connect(active, &Switch::toggled, this, [this](bool on) { active_ = on; });
    auto* activeLabel = new PlainLabel(activeText, page);
    activeLabel->setBuddy(active);
    activeRow->addWidget(activeLabel, 1);
    activeRow->addWidget(active);
    page->addLayout(activeRow);
    if (slug_) {
        auto* slug = new PlainLabel(QStringLiteral("Pagina publică: /intrebari/") + *slug_, page);
        slug->setObjectName(QStringLiteral("slug"));
        slug->setProperty("muted", true);
        page->addWidget(slug);
    }
    formSave_ = new QPushButton(QStringLiteral("Salvează"), page);
    formSave_->setObjectName(QStringLiteral("save"));
    connect(formSave_, &QPushButton::clicked, this, [this] { save(); });
    page->addWidget(formSave_, 0, Qt::AlignLeft);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
    showSaving();
}

QCoro::Task<> AdminQuestionEditScreen::showImage(QPointer<QLabel> place, QString path) {
    auto* network = new QNetworkAccessManager(place.data());
    QNetworkReply* reply =
        co_await network->get(QNetworkRequest(QUrl(AppScope::read(this).api().baseUrl() + u'/' + path)));
    reply->deleteLater();
    if (!place)
        co_return;
    QPixmap picture;
    if (reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll()))
        place->setPixmap(picture.scaledToHeight(160, Qt::SmoothTransformation));
    else
        place->setText(QStringLiteral("Imaginea nu s-a încărcat."));
}

void AdminQuestionEditScreen::showSaving() {
    barSave_->setEnabled(!loading_ && !saving_);
    if (formSave_ && form_)
        formSave_->setEnabled(!saving_);
}

QJsonObject AdminQuestionEditScreen::body() const {
    QJsonObject body;
    for (const QString& key : kTextKeys)
        body.insert(key, editors_.contains(key) ? editors_.value(key)->toPlainText().trimmed()
                                                : texts_.value(key));
    QList<QChar> letters(correct_.begin(), correct_.end());
    std::sort(letters.begin(), letters.end());
    QString correct;
    for (const QChar letter : letters)
        correct += letter;
    body.insert(QStringLiteral("correctAnswers"), correct);
    if (chapterId_)
        body.insert(QStringLiteral("chapterId"), *chapterId_);
    body.insert(QStringLiteral("active"), active_);
    body.insert(QStringLiteral("categories"), QJsonArray::fromStringList(categories_));
    body.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags_));
    if (version_)
        body.insert(QStringLiteral("version"), *version_);
    return body;
}

QCoro::Task<> AdminQuestionEditScreen::save() {
    QPointer<AdminQuestionEditScreen> self(this);
    if (correct_.isEmpty()) {
        showInfo(this, QStringLiteral("Alege cel puțin un răspuns corect."));
        co_return;
    }
    saving_ = true;
    showSaving();
    Api& api = AppScope::read(this).api();
    std::exception_ptr failure;
    std::optional<QString> conflict;
    try {
        if (id_)
            co_await api.put(AdminRequests::question(*id_), body());
        else
            co_await api.post(AdminRequests::kQuestions, body());
    } catch (const ApiError& error) {
        failure = std::current_exception();
        if (error.code() == QLatin1String("modified_by_other"))
            conflict = error.message();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    saving_ = false;
    showSaving();
    if (!failure) {
        Navigator::of(this)->close(this, true);
        co_return;
    }
    if (!conflict) {
        showError(this, failure);
        co_return;
    }
    const bool reload =
        co_await confirm(this, QStringLiteral("Modificată de alt administrator"),
                         *conflict + QStringLiteral("\n\nModificările tale nu s-au salvat."),
                         QStringLiteral("Încarcă versiunea nouă"), QStringLiteral("Rămân aici"));
    // Staying keeps the edits, and the old version for the next save.
    if (self && reload)
        co_await load();
}
