#include "screens/legislation/tabel.h"

#include "api/json_readers.h"
#include "api/legal_block.h"
#include "components/test_layout/zona_alba.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

const QColor Tabel::kRejected = QColor::fromRgb(0xFFC4141F);

namespace {
constexpr qreal kRadius = 10;

QLabel* cell(const QString& text, bool bold, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    QFont font = label->font();
    font.setWeight(bold ? QFont::ExtraBold : QFont::Normal);
    label->setFont(font);
    return label;
}
} // namespace

Tabel::Tabel(const QList<QJsonObject>& rows, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tabel"));
    // A size set on the labels' fonts would give way to the application's style sheet.
    setStyleSheet(QStringLiteral("QLabel { font-size: 15px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    for (const QJsonObject& data : rows)
        layout->addWidget(row(data));
}

QWidget* Tabel::row(const QJsonObject& data) {
    const bool header = readFlag(data.value(QLatin1String("antet")));
    const bool section = readFlag(data.value(QLatin1String("sectiune")));
    const bool rejected = readFlag(data.value(QLatin1String("respins")));
    auto* line = new QWidget(this);
    line->setObjectName(rejected ? QStringLiteral("randRespins") : QStringLiteral("rand"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    const QJsonArray cells = data.value(QLatin1String("celule")).toArray();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QString text = LegalBlock::shown(cells.at(i)).value_or(QString());
        if (i == 0) {
            QLabel* first = cell(text, header || section, line);
            first->setObjectName(QStringLiteral("celulaText"));
            first->setWordWrap(true);
            layout->addWidget(first, 1, Qt::AlignTop);
            continue;
        }
        QLabel* value = cell(text, true, line);
        value->setObjectName(QStringLiteral("celulaValoare"));
        value->setFixedWidth(kValueWidth);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (rejected)
            value->setStyleSheet(QStringLiteral("color: %1;").arg(kRejected.name()));
        layout->addWidget(value, 0, Qt::AlignTop);
    }
    rows_.append(line);
    shaded_.append(header || section);
    return line;
}

void Tabel::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = Theme::of(ZonaAlba::isDark(this)).scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    painter.setClipPath(clip);
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const QRect at = rows_.at(i)->geometry();
        if (shaded_.at(i))
            painter.fillRect(QRect(0, at.top(), width(), at.height()), scheme.surfaceContainerHighest);
        // Every row but the first has a thin line above it.
        if (i > 0) {
            painter.setPen(QPen(scheme.outlineVariant, 1));
            painter.drawLine(QPointF(0, at.top() + 0.5), QPointF(width(), at.top() + 0.5));
        }
    }
    painter.setClipping(false);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, kRadius, kRadius);
}
