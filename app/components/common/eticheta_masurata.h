#pragma once

#include "ui/plain_label.h"

#include <QHash>

// A word-wrapping label that remembers its height for each width it was asked about. Nested box
// layouts ask a label for its height many times while they settle, and QLabel lays its text out
// again for every question; the answers stay valid while the text, font, format and margins do.
class EtichetaMasurata : public PlainLabel {
    Q_OBJECT

public:
    explicit EtichetaMasurata(const QString& text = {}, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

    // Plain text as rich text with a line height, so a label keeps the type's spacing.
    static QString withLineHeight(const QString& text, qreal lineHeight);

private:
    struct Masura {
        QString text;
        QFont font;
        Qt::TextFormat format = Qt::AutoText;
        QMargins margins;
        int indent = 0;
        int margin = 0;
        bool wordWrap = true;
        bool operator==(const Masura&) const = default;
    };

    Masura masuraActuala() const;

    mutable Masura masura_;
    mutable QHash<int, int> inaltimi_;
};
