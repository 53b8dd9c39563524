#include "ui/plain_label.h"

#include <QTextDocument>

PlainLabel::PlainLabel(QWidget* parent)
    : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

QString PlainLabel::asToolTip(const QString& text) {
    // Text that cannot pass for markup stays as it is, so the tooltip reads like the label.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
