#include "components/question_card/question_card.h"

#include "api/api_base.h"
#include "components/common/eticheta_masurata.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/fara_inaltime_fireasca.h"
#include "components/question_card/poza_intinsa.h"
#include "components/question_card/poza_marita.h"
#include "components/question_card/restyle.h"
#include "components/question_card/ton_carte.h"
#include "components/question_card/varianta.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("Pot fi corecte una, două sau toate trei variantele.");

// Short buttons for the compact arrangement on narrow windows.
const QString kButoaneScunde = QStringLiteral(
    "QPushButton { min-height: 38px; padding-top: 0px; padding-bottom: 0px; padding-left: 12px; "
    "padding-right: 12px; }");

} // namespace

QuestionCard::QuestionCard(QuestionView question, QSet<QString> selected, OnChoose onChoose,
                           std::optional<QString> correctAnswers, qreal maxPictureHeight, QWidget* actions,
                           bool fill, QWidget* parent)
    : QWidget(parent)
    , question_(std::move(question))
    , selected_(std::move(selected))
    , onChoose_(std::move(onChoose))
    , correctAnswers_(std::move(correctAnswers))
    , maxPictureHeight_(maxPictureHeight)
    , actions_(actions)
    , fill_(fill)
    , column_(new QVBoxLayout(this))
    , text_(new EtichetaMasurata({}, this))
    , hint_(new EtichetaMasurata(kHint, this))
    , variantsBox_(new QWidget(this))
    , variantsColumn_(new QVBoxLayout(variantsBox_)) {
    setObjectName(QStringLiteral("questionCard"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    variantsColumn_->setContentsMargins(0, 0, 0, 0);
    text_->setObjectName(QStringLiteral("textIntrebare"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::RichText);
    hint_->setObjectName(QStringLiteral("indiciu"));
    hint_->setWordWrap(true);
    if (actions_)
        actions_->setParent(this);
    setVariants();
    updateVariants();
    arrange();
    PozaMarita::follow(this, [this] { arrange(); });
}

void QuestionCard::setQuestion(QuestionView question, QWidget* actions) {
    if (question.imageUrl() != question_.imageUrl()) {
        delete pictureBlock_;
        pictureBlock_ = nullptr;
        poza_ = nullptr;
    }
    // The same question again (a page rebuilding after an answer) keeps its variants, so that a
    // verdict coming in animates; another question fills them afresh.
    const bool another = question.id() != question_.id() || question.options() != question_.options();
    refilled_ = refilled_ || another;
    question_ = std::move(question);
    if (actions != actions_) {
        if (actions_) {
            actions_->hide();
            actions_->deleteLater();
        }
        actions_ = actions;
        if (actions_) {
            actions_->setParent(this);
            // Widgets added to a card already on screen wait to be shown, unlike those built with it.
            actions_->show();
        }
    }
    if (another)
        setVariants();
    arrange();
}

// One variant box per option, reusing the boxes there are.
void QuestionCard::setVariants() {
    const QMap<QString, QString> options = question_.options();
    while (variante_.size() > options.size()) {
        Varianta* extra = variante_.takeLast();
        variantsColumn_->removeWidget(extra);
        extra->hide();
        extra->deleteLater();
    }
    qsizetype i = 0;
    for (auto it = options.cbegin(); it != options.cend(); ++it, ++i) {
        if (i < variante_.size()) {
            variante_[i]->setOption(it.key(), it.value());
            continue;
        }
        auto* variant = new Varianta(it.key(), it.value(), false, {}, std::nullopt, variantsBox_);
        variantsColumn_->addWidget(variant);
        variant->show();
        variante_.append(variant);
    }
}

std::optional<bool> QuestionCard::verdict(const QString& letter, const QSet<QString>& selected,
                                          const std::optional<QString>& correctAnswers) {
    if (!correctAnswers)
        return std::nullopt;
    if (correctAnswers->contains(letter))
        return true;
    if (selected.contains(letter))
        return false;
    return std::nullopt;
}

void QuestionCard::setAnswerState(QSet<QString> selected, OnChoose onChoose,
                                  std::optional<QString> correctAnswers) {
    selected_ = std::move(selected);
    onChoose_ = std::move(onChoose);
    correctAnswers_ = std::move(correctAnswers);
    updateVariants();
}

void QuestionCard::updateVariants() {
    for (Varianta* variant : variante_) {
        const QString letter = variant->letter();
        std::function<void()> tap;
        if (onChoose_)
            tap = [choose = onChoose_, letter] { choose(letter); };
        variant->setInputs(selected_.contains(letter), std::move(tap),
                           verdict(letter, selected_, correctAnswers_), !refilled_);
    }
    refilled_ = false;
}

void QuestionCard::arrange() {
    narrow_ = ecranIngust(this);
    const bool imageFirst = PozaMarita::flagsOf(this).imageFirst;
    const std::optional<QString> image = question_.imageUrl();
    const bool stretched = imageFirst && !narrow_ && fill_;
    const bool compact = imageFirst && fill_ && image;
    const TonCarte ton = TonCarte::of(this);

    while (QLayoutItem* item = column_->takeAt(0))
        delete item;

    if (image && (!pictureBlock_ || stretched != stretched_)) {
        delete pictureBlock_;
        const QUrl url(apiBase + *image);
        poza_ = stretched ? new PozaIntinsa(url, maxPictureHeight_)
                          : new NetworkPicture(url, maxPictureHeight_, true);
        pictureBlock_ = new FaraInaltimeFireasca(fill_, poza_, this);
        pictureBlock_->setObjectName(QStringLiteral("blocPoza"));
        pictureBlock_->show();
        stretched_ = stretched;
    }

    restyle(text_, QStringLiteral("color: %1; font-weight: 600; font-size: %2px;")
                       .arg(ton.text().name(), narrow_ ? QStringLiteral("16") : QStringLiteral("17.5")));
    text_->setText(EtichetaMasurata::withLineHeight(question_.text(), narrow_ ? 1.35 : 1.45));

    const int pictureGap = narrow_ ? 8 : 12;
    pictureFirst_ = imageFirst && image;
    const auto addPicture = [&] {
        if (pictureBlock_)
            column_->addWidget(pictureBlock_, fill_ ? 1 : 0);
    };
    if (pictureFirst_) {
        addPicture();
        column_->addSpacing(pictureGap);
        column_->addWidget(text_);
    } else {
        column_->addWidget(text_);
        if (pictureBlock_) {
            column_->addSpacing(pictureGap);
            addPicture();
        }
    }

    column_->addSpacing(narrow_ ? 10 : 14);
    variantsColumn_->setSpacing(narrow_ ? 6 : 8);
    variantsBox_->setVisible(!variante_.isEmpty());
    column_->addWidget(variantsBox_);

    if (actions_) {
        column_->addSpacing(narrow_ ? 2 : 4);
        column_->addWidget(actions_);
        restyle(actions_, compact && narrow_ ? kButoaneScunde : QString());
        if (!compact)
            column_->addSpacing(narrow_ ? 8 : 12);
    }

    hint_->setVisible(!compact);
    restyle(hint_, QStringLiteral("color: %1; font-size: %2px;")
                       .arg(ton.muted().name(), narrow_ ? QStringLiteral("12.5") : QStringLiteral("13.5")));
    if (!compact)
        column_->addWidget(hint_);
    column_->addStretch(0);
}

void QuestionCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ecranIngust(this) != narrow_)
        arrange();
}

void QuestionCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ecranIngust(this) != narrow_)
        arrange();
}

void QuestionCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        arrange();
}
