#include "screens/legislation/bloc.h"

#include "screens/legislation/block_look.h"
#include "screens/legislation/semne.h"
#include "screens/legislation/tabel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kAmber = QColor::fromRgb(0xFFF7B500);

// The warning box: amber at 14 % with a solid amber bar on the left edge.
class WarningBox : public QWidget {
public:
    explicit WarningBox(QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(box);
        QColor fill = kAmber;
        fill.setAlphaF(0.14);
        painter.fillRect(rect(), fill);
        painter.fillRect(QRect(0, 0, 4, height()), kAmber);
    }
};

QLabel* textLabel(const BlockLook& look, QWidget* parent) {
    const QString body = look.line > 0 ? QStringLiteral("<div style=\"line-height:%1%\">%2</div>")
                                             .arg(qRound(look.line * 100))
                                             .arg(look.html)
                                       : look.html;
    auto* label = new QLabel(body, parent);
    label->setObjectName(QStringLiteral("blocText"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(qRound(look.size));
    font.setWeight(look.weight);
    label->setFont(font);
    if (look.colour == BlockLook::Colour::Primary)
        label->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    else if (look.colour == BlockLook::Colour::Muted)
        label->setProperty("muted", true);
    return label;
}

} // namespace

Bloc::Bloc(const LegalBlock& block, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("bloc"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    const QString type = block.type();
    if (type == u"tabel") {
        layout->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(new Tabel(block.rows(), this));
        return;
    }
    if (type == u"semne") {
        layout->setContentsMargins(0, 8, 0, 4);
        layout->addWidget(new Semne(block.signs(), this));
        return;
    }
    const BlockLook look = blockLook(block);
    layout->setContentsMargins(look.indent, look.above, 0, look.below);
    QLabel* label = textLabel(look, this);
    if (look.kind == BlockLook::Kind::Warning)
        layout->addWidget(new WarningBox(label));
    else
        layout->addWidget(label);
}
