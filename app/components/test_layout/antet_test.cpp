#include "components/test_layout/antet_test.h"

#include "components/common/eticheta_masurata.h"
#include "components/question_card/ton_carte.h"
#include "components/test_layout/eticheta_limitata.h"
#include "components/test_layout/zona_alba.h"
#include "ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString css(const QColor& colour, const QString& rest) {
    return QStringLiteral("color: %1; %2").arg(colour.name(), rest);
}

} // namespace

AntetTest::AntetTest(const QString& titlu, const QString& subtitlu, const std::optional<QString>& descriere,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("antetTest"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    title_ = new EtichetaMasurata({}, this);
    title_->setObjectName(QStringLiteral("antetTitlu"));
    title_->setWordWrap(true);
    subtitle_ = new EtichetaMasurata({}, this);
    subtitle_->setObjectName(QStringLiteral("antetSubtitlu"));
    subtitle_->setWordWrap(true);
    line_ = new EtichetaLimitata(1, 1.3, this);
    line_->setObjectName(QStringLiteral("antetRand"));
    description_ = new EtichetaLimitata(2, 1.4, this);
    description_->setObjectName(QStringLiteral("antetDescriere"));

    underTitle_ = new QSpacerItem(0, 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
    aboveDescription_ = new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addWidget(title_);
    column->addItem(underTitle_);
    column->addWidget(subtitle_);
    column->addWidget(line_);
    column->addItem(aboveDescription_);
    column->addWidget(description_);
    setTexte(titlu, subtitlu, descriere);
}

void AntetTest::setTexte(const QString& titlu, const QString& subtitlu,
                         const std::optional<QString>& descriere) {
    titlu_ = titlu;
    subtitlu_ = subtitlu;
    descriere_ = descriere;
    title_->setText(titlu);
    subtitle_->setText(subtitlu);
    description_->setText(descriere.value_or(QString()));
    description_->setVisible(descriere.has_value());
    render();
}

void AntetTest::setIngust(bool ingust) {
    if (ingust == ingust_)
        return;
    ingust_ = ingust;
    render();
}

void AntetTest::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !rendering_)
        render();
}

void AntetTest::render() {
    rendering_ = true;
    // The card palette for the theme the header is shown in.
    const TonCarte ton{ZonaAlba::intunecat(this)};
    title_->setVisible(!ingust_);
    subtitle_->setVisible(!ingust_);
    line_->setVisible(ingust_);
    underTitle_->changeSize(0, ingust_ ? 0 : 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
    const bool described = descriere_.has_value();
    aboveDescription_->changeSize(0, described && !ingust_ ? 6 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);

    title_->setStyleSheet(
        css(ton.text(), QStringLiteral("font-family: \"%1\"; font-weight: 700; font-size: 24px;")
                            .arg(Theme::kHeadingFamily)));
    subtitle_->setStyleSheet(css(ton.muted(), QStringLiteral("font-size: 15px;")));

    // Narrow: the title in bold, then " · " and the subtitle, muted, on one line.
    QFont lineFont(Theme::kBodyFamily);
    lineFont.setPixelSize(15);
    line_->setFont(lineFont);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(ton.text());
    QTextCharFormat muted;
    muted.setForeground(ton.muted());
    const QString text = titlu_ + QStringLiteral(" · ") + subtitlu_;
    line_->setText(
        text, {{0, int(titlu_.size()), bold}, {int(titlu_.size()), int(text.size() - titlu_.size()), muted}});

    // The description: at most 2 lines wide, 3 narrow.
    description_->setMaxLinii(ingust_ ? 3 : 2, ingust_ ? 1.3 : 1.4);
    QFont descriptionFont(Theme::kBodyFamily);
    descriptionFont.setPixelSize(ingust_ ? 13 : 15);
    description_->setFont(descriptionFont);
    QPalette palette = description_->palette();
    palette.setColor(QPalette::WindowText, ton.muted());
    description_->setPalette(palette);
    layout()->invalidate();
    rendering_ = false;
}
