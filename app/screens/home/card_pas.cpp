#include "screens/home/card_pas.h"

#include "api/recommendation.h"
#include "api/wording.h"
#include "components/design/icon.h"
#include "screens/exam/test_launcher.h"
#include "screens/home/step_texts.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

bool recommended(const QString& mode, const QList<Recommendation>& recommendations) {
    for (const Recommendation& r : recommendations)
        if (r.mode() == mode)
            return true;
    return false;
}

} // namespace

CardPas::CardPas(int number, const Pas& step, const QList<Recommendation>& recommendations, bool current,
                 QWidget* parent)
    : ClickableCard(
          [this, mode = step.mode] {
              StartTestOptions options;
              options.continuousLearning = false;
              startTest(this, mode, options);
          },
          parent)
    , look_(current                                   ? Look::Current
            : recommended(step.mode, recommendations) ? Look::Recommended
                                                      : Look::Quiet) {
    setObjectName(QStringLiteral("cardPas%1").arg(number));
    setProperty("look", look_ == Look::Current       ? "current"
                        : look_ == Look::Recommended ? "recommended"
                                                     : "quiet");
    const QString dark = QStringLiteral("#1B2029");
    if (look_ == Look::Current)
        setStyleSheet(
            QStringLiteral(
                "CardPas { background: #F7B500; border-radius: 16px; } CardPas QLabel { color: %1; }")
                .arg(dark));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    auto* box = new PlainLabel(QString::number(number), this);
    box->setObjectName(QStringLiteral("pasNumber"));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedSize(46, 46);
    box->setProperty("textStyle", QStringLiteral("titleLarge"));
    switch (look_) {
    case Look::Current:
        box->setStyleSheet(QStringLiteral("background: #1B2029; color: #F7B500; border-radius: 12px;"));
        break;
    case Look::Recommended:
        box->setStyleSheet(QStringLiteral("background: #0A56A3; color: white; border-radius: 12px;"));
        break;
    case Look::Quiet:
        box->setStyleSheet(QStringLiteral("background: palette(button); border-radius: 12px;"));
        break;
    }
    row->addWidget(box, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* name = new PlainLabel(modeNames.value(step.mode, step.mode), this);
    name->setObjectName(QStringLiteral("pasName"));
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(name);
    const bool muted = look_ == Look::Quiet;
    for (const QString& line : {step.what, QStringLiteral("Te ajută: ") + step.why}) {
        auto* text = new PlainLabel(line, this);
        text->setWordWrap(true);
        text->setProperty("muted", muted);
        column->addWidget(text);
    }
    if (const std::optional<QString> message = stepMessage(step.mode, recommendations)) {
        auto* text = new PlainLabel(*message, this);
        text->setObjectName(QStringLiteral("pasMessage"));
        text->setWordWrap(true);
        if (look_ == Look::Recommended)
            text->setStyleSheet(QStringLiteral("color: palette(highlight);"));
        text->setProperty("muted", muted);
        column->addWidget(text);
    }
    row->addLayout(column, 1);
    auto* chevron = new PlainLabel(this);
    chevron->setPixmap(
        Icon::pixmap(QStringLiteral("chevron_right"),
                     look_ == Look::Current ? QColor(dark) : palette().color(QPalette::WindowText), 24,
                     devicePixelRatioF()));
    row->addWidget(chevron);
    passLabelClicks();
}
