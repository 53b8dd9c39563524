#include "components/design/antet_pagina.h"

#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTile = 52;
constexpr int kIconSize = 30;

QLabel* iconTile(const QIcon& icon, QWidget* parent) {
    auto* tile = new PlainLabel(parent);
    tile->setObjectName(QStringLiteral("antetIcon"));
    tile->setFixedSize(kTile, kTile);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.16); border-radius: 12px;"));
    tile->setPixmap(AntetPagina::whiteIcon(icon, kIconSize, qApp->devicePixelRatio()));
    return tile;
}

} // namespace

AntetPagina::AntetPagina(const QString& title, const QIcon& icon, const QString& subtitle,
                         const QColor& color, QWidget* trailing, QWidget* parent)
    : Placuta(row(title, icon, subtitle, trailing), color, 18, QMargins(16, 16, 16, 16), parent) {
    setObjectName(QStringLiteral("antetPagina"));
    setSpaceBelow(8);
}

QWidget* AntetPagina::row(const QString& title, const QIcon& icon, const QString& subtitle,
                          QWidget* trailing) {
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(14);
    rowLayout->addWidget(iconTile(icon, row), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new PlainLabel(title, row);
    titleLabel->setObjectName(QStringLiteral("antetTitle"));
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(
        QStringLiteral("color: white; font-family: \"%1\"; font-weight: 800; font-size: 30px;")
            .arg(Theme::kHeadingFamily));
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new PlainLabel(subtitle, row);
        subtitleLabel->setObjectName(QStringLiteral("antetSubtitle"));
        subtitleLabel->setWordWrap(true);
        subtitleLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.88); font-size: 14.5px;"));
        texts->addWidget(subtitleLabel);
    }
    rowLayout->addLayout(texts, 1);
    if (trailing)
        rowLayout->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

QPixmap AntetPagina::whiteIcon(const QIcon& icon, int size, qreal devicePixelRatio) {
    QPixmap pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    QPainter p(&pixmap);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), Qt::white);
    return pixmap;
}
