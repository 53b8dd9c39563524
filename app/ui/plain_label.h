#pragma once

#include <QLabel>

// A label that shows its text as written. Names, reports and content come from the service, typed by
// other users: read as markup they would draw what they name (a picture from the disk, or on
// Windows from a network share). A label that shows markup of its own says so with
// setTextFormat(Qt::RichText) and escapes every text it quotes with toHtmlEscaped.
class PlainLabel : public QLabel {
    Q_OBJECT

public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);

    // The same words for a tooltip, which reads its text as markup whenever it looks like markup.
    static QString asToolTip(const QString& text);
};
