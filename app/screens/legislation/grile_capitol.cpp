#include "screens/legislation/grile_capitol.h"

#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/legal_document.h"
#include "components/design/placuta.h"
#include "components/design/wrap_row.h"
#include "screens/exam/butoane_capitol.h"
#include "ui/plain_label.h"

#include <QVBoxLayout>

namespace {
const QColor kBrandBlue = QColor::fromRgb(0xFF0A56A3);
}

QString GrileCapitol::setText(const QJsonObject& set) {
    const QJsonValue count = set.value(QLatin1String("questionCount"));
    return LegalDocument::text(set, QStringLiteral("name")) + QStringLiteral(" (") +
           QString::number(readInt(count)) + u' ' +
           formaNr(QJsonValue(readInt(count)), QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
           u')';
}

GrileCapitol::GrileCapitol(const QList<QJsonObject>& sets, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("grileCapitol"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new PlainLabel(QStringLiteral("Grilele de examen din acest capitol"), body);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: 800; font-size: 17px;"));
    title->setWordWrap(true);
    auto* hint = new PlainLabel(
        QStringLiteral("„Învață” ia întrebările pe rând, cu explicații și video; „Test” îți dă "
                       "un test din ele."),
        body);
    hint->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.9);"));
    hint->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(hint);
    for (const QJsonObject& set : sets) {
        auto* tile = new QFrame(body);
        tile->setObjectName(QStringLiteral("setGrile"));
        tile->setStyleSheet(
            QStringLiteral("QFrame#setGrile { background: palette(base); border-radius: 12px; }"));
        auto* margins = new QVBoxLayout(tile);
        margins->setContentsMargins(12, 10, 12, 10);
        // The name takes the room the buttons leave; on a narrow window the buttons go under it.
        auto* row = new WrapRow(tile);
        auto* text = new PlainLabel(setText(set));
        text->setObjectName(QStringLiteral("setGrileText"));
        text->setWordWrap(true);
        QSizePolicy grows = text->sizePolicy();
        grows.setHorizontalPolicy(QSizePolicy::Expanding);
        text->setSizePolicy(grows);
        row->addWidget(text);
        row->addWidget(new ButoaneCapitol(readInt(set.value(QLatin1String("chapterId"))),
                                          LegalDocument::text(set, QStringLiteral("name"))));
        row->setSpread(true);
        margins->addWidget(row);
        column->addWidget(tile);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Placuta(body, kBrandBlue, 18, QMargins(16, 16, 16, 16), this));
}
