#include "components/test_layout/antet_test.h"

#include "components/common/eticheta_masurata.h"
#include "components/question_card/restyle.h"
#include "components/question_card/ton_carte.h"
#include "components/test_layout/clamped_label.h"
#include "components/test_layout/zona_alba.h"
#include "ui/font_style.h"
#include "ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString css(const QColor& colour, const QString& rest) {
    return QStringLiteral("color: %1; %2").arg(colour.name(), rest);
}

} // namespace

AntetTest::AntetTest(const QString& title, const QString& subtitle, const std::optional<QString>& description,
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
    line_ = new ClampedLabel(1, 1.3, this);
    line_->setObjectName(QStringLiteral("antetRand"));
    description_ = new ClampedLabel(2, 1.4, this);
    description_->setObjectName(QStringLiteral("antetDescriere"));

    underTitle_ = new QSpacerItem(0, 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
    aboveDescription_ = new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addWidget(title_);
    column->addItem(underTitle_);
    column->addWidget(subtitle_);
    column->addWidget(line_);
    column->addItem(aboveDescription_);
    column->addWidget(description_);
    setTexts(title, subtitle, description);
}

void AntetTest::setTexts(const QString& title, const QString& subtitle,
                         const std::optional<QString>& description) {
    titleText_ = title;
    subtitleText_ = subtitle;
    descriptionText_ = description;
    title_->setText(title);
    subtitle_->setText(subtitle);
    description_->setText(description.value_or(QString()));
    description_->setVisible(description.has_value());
    render();
}

void AntetTest::setNarrow(bool narrow) {
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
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
    const TonCarte tone{ZonaAlba::isDark(this)};
    title_->setVisible(!narrow_);
    subtitle_->setVisible(!narrow_);
    line_->setVisible(narrow_);
    underTitle_->changeSize(0, narrow_ ? 0 : 2, QSizePolicy::Minimum, QSizePolicy::Fixed);
    const bool described = descriptionText_.has_value();
    aboveDescription_->changeSize(0, described && !narrow_ ? 6 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);

    restyle(title_, css(tone.text(), QStringLiteral("font-family: \"%1\"; font-weight: 700; font-size: 24px;")
                                         .arg(Theme::kHeadingFamily)));
    restyle(subtitle_, css(tone.muted(), QStringLiteral("font-size: 15px;")));

    // Narrow: the title in bold, then " · " and the subtitle, muted, on one line.
    QFont lineFont(Theme::kBodyFamily);
    lineFont.setPixelSize(15);
    restyle(line_, fontStyle(lineFont));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(tone.text());
    QTextCharFormat muted;
    muted.setForeground(tone.muted());
    const QString text = titleText_ + QStringLiteral(" · ") + subtitleText_;
    line_->setText(text, {{0, int(titleText_.size()), bold},
                          {int(titleText_.size()), int(text.size() - titleText_.size()), muted}});

    // The description: at most 2 lines wide, 3 narrow.
    description_->setMaxLines(narrow_ ? 3 : 2, narrow_ ? 1.3 : 1.4);
    QFont descriptionFont(Theme::kBodyFamily);
    descriptionFont.setPixelSize(narrow_ ? 13 : 15);
    restyle(description_, fontStyle(descriptionFont));
    QPalette palette = description_->palette();
    palette.setColor(QPalette::WindowText, tone.muted());
    description_->setPalette(palette);
    layout()->invalidate();
    rendering_ = false;
}
