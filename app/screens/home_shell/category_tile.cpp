#include "screens/home_shell/category_tile.h"

#include "api/category.h"
#include "components/design/click_through_labels.h"
#include "components/design/placuta.h"
#include "screens/home_shell/shell_rules.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, const QString& css, QWidget* parent) {
    auto* out = new PlainLabel(text, parent);
    out->setStyleSheet(css);
    out->setWordWrap(true);
    return out;
}

} // namespace

CategoryTile::CategoryTile(const Category& category, QWidget* parent)
    : QAbstractButton(parent)
    , code_(category.code()) {
    setObjectName(QStringLiteral("categoryTile"));
    const QString name = category.data().value(QStringLiteral("name")).toString();
    setText(categoryCodeLabel(code_));
    setAccessibleName(text() + QStringLiteral(", ") + name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* code = label(text(),
                       QStringLiteral("color: white; font-family: \"%1\"; font-weight: 800; font-size: 40px;")
                           .arg(Theme::kHeadingFamily),
                       content);
    code->setObjectName(QStringLiteral("tileCode"));
    column->addWidget(code);
    auto* nameLabel =
        label(name, QStringLiteral("color: white; font-size: 16px; font-weight: 600;"), content);
    nameLabel->setObjectName(QStringLiteral("tileName"));
    // At most two lines of the name.
    nameLabel->setMaximumHeight(2 * QFontMetrics(Theme::font(TextStyle::BodyLarge)).lineSpacing() + 4);
    column->addWidget(nameLabel);
    auto* rules =
        label(category.rules(), QStringLiteral("color: rgba(255,255,255,0.78); font-size: 13px;"), content);
    rules->setObjectName(QStringLiteral("tileRules"));
    column->addWidget(rules);
    column->addStretch(1);

    auto* plate = new Placuta(content, QColor::fromRgb(kBlue), 18, QMargins(14, 12, 14, 14), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plate);
    // The whole tile is the button: its texts take no clicks and no selection.
    passLabelClicksTo(this);
}

void CategoryTile::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
}
