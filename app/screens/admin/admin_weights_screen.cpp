#include "screens/admin/admin_weights_screen.h"

#include "api/admin_requests.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/top_actions/page_top_bar.h"
#include "screens/admin/admin_page_bar.h"
#include "screens/admin/form_dialog.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <stdexcept>

AdminWeightsScreen::AdminWeightsScreen(QString code, QWidget* parent)
    : QWidget(parent)
    , code_(std::move(code)) {
    setObjectName(QStringLiteral("adminWeightsScreen"));
    QVBoxLayout* layout = addPageTopBar(this, QStringLiteral("Ponderi ") + code_);
    stack_ = new QStackedLayout;
    layout->addLayout(stack_, 1);
    auto* holder = new QWidget(this);
    (new QVBoxLayout(holder))->addWidget(new Spinner(holder), 0, Qt::AlignCenter);
    stack_->addWidget(holder);
    load();
}

QCoro::Task<> AdminWeightsScreen::load() {
    QPointer<AdminWeightsScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject weights;
    bool loaded = false;
    try {
        const QJsonValue chapters =
            co_await api.get(QStringLiteral("/api/categories/") + code_ + QStringLiteral("/chapters"));
        if (!self)
            co_return;
        for (const QJsonObject& item : readList(chapters))
            chapters_.append(Chapter(item));
        weights = (co_await api.get(AdminRequests::weights(code_))).toObject();
        loaded = true;
    } catch (...) {
        showError(self.data(), std::current_exception());
    }
    if (!self)
        co_return;
    showPage(weights);
    // Weights never loaded must not be replaced: saving would clear them all.
    if (!loaded)
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setEnabled(false);
}

void AdminWeightsScreen::showPage(const QJsonObject& weights) {
    auto* content = new ContentPage(this, 760, {16, 16, 16, 16}, false);
    auto* intro = new PlainLabel(
        QStringLiteral("Ponderea fiecărui capitol în simulare și în „nivelul de pregătire”. Toate "
                       "goale = proporțional cu numărul de întrebări din capitol."),
        content);
    intro->setWordWrap(true);
    content->addWidget(intro);
    for (const Chapter& chapter : std::as_const(chapters_)) {
        auto* row = new QHBoxLayout;
        auto* name = new PlainLabel(
            chapter.name() + QStringLiteral(" (") + QString::number(chapter.count()) + u')', content);
        name->setWordWrap(true);
        auto* field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("weight_") + QString::number(chapter.id()));
        field->setAccessibleName(chapter.name());
        field->setFixedWidth(100);
        field->setPlaceholderText(QStringLiteral("auto"));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        const QJsonValue weight = weights.value(QString::number(chapter.id()));
        // Every digit it has, so that saving again keeps the weight exactly.
        if (weight.isDouble())
            field->setText(QString::number(weight.toDouble(), 'g', QLocale::FloatingPointShortest));
        row->addWidget(name, 1);
        row->addWidget(field);
        content->addLayout(row);
        fields_.insert(chapter.id(), field);
    }
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Salvează"), content);
    save->setObjectName(QStringLiteral("save"));
    auto* clear = new QPushButton(QStringLiteral("Proporțional (șterge ponderile)"), content);
    clear->setObjectName(QStringLiteral("proportional"));
    clear->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addStretch();
    content->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        send({},
             QStringLiteral("Ponderile au fost șterse: simularea e proporțională cu numărul de întrebări."));
    });
    stack_->addWidget(content);
    stack_->setCurrentWidget(content);
}

QCoro::Task<> AdminWeightsScreen::save() {
    QJsonObject weights;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        try {
            if (const auto weight = toDouble(it.value()->text().trimmed()))
                weights.insert(QString::number(it.key()), *weight);
        } catch (const std::invalid_argument&) {
            // Nothing is sent while a field holds no number.
            showInfo(this, QStringLiteral("Ponderea nu e un număr: ") + it.value()->text());
            it.value()->setFocus();
            co_return;
        }
    }
    co_await send(weights, QStringLiteral("Ponderile au fost salvate."));
}

QCoro::Task<> AdminWeightsScreen::send(QJsonObject weights, QString message) {
    QPointer<QWidget> self(this);
    if (!co_await sendChange(self, AppScope::read(this).api().put(AdminRequests::weights(code_), weights)))
        co_return;
    showInfo(this, message);
    Navigator::of(this)->close(this);
}
