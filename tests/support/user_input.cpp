#include "user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

namespace {

bool showsWords(const QWidget* widget, const QString& text) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return shownText(label->text(), label->textFormat()).simplified() == text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString(button->text()).remove(u'&').simplified() == text;
    return false;
}

// The middle of the words inside the widget that shows them, in that widget's coordinates.
QPoint wordsCentre(const QWidget* widget, const QString& text) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label)
        return widget->rect().center();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect words = label->fontMetrics().boundingRect(label->contentsRect(), flags, text);
    return words.intersected(label->contentsRect()).center();
}

// The widget a click at `local` inside `widget` really reaches: the deepest visible child there.
QWidget* widgetUnder(QWidget* widget, QPoint local, QPoint* at) {
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, local);
    QWidget* hit = window->childAt(inWindow);
    if (!hit)
        hit = window;
    *at = hit->mapFrom(window, inWindow);
    return hit;
}

void clickAt(QWidget* widget, QPoint local) {
    QPoint at;
    QWidget* hit = widgetUnder(widget, local, &at);
    QTest::mouseMove(hit, at);
    QTest::mouseClick(hit, Qt::LeftButton, {}, at);
}

} // namespace

QString shownText(const QString& text, Qt::TextFormat format) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QPoint wordsPosition(QWidget* root, const QString& text) {
    if (!root)
        return {};
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !showsWords(widget, text))
            continue;
        return widget->mapTo(root, wordsCentre(widget, text));
    }
    return {};
}

void clickWords(QWidget* root, const QString& text) {
    const QPoint at = wordsPosition(root, text);
    QVERIFY2(!at.isNull(), qPrintable(QStringLiteral("no visible words \"%1\"").arg(text)));
    clickAt(root, at);
}

void clickWidget(QWidget* target) {
    QVERIFY(target && target->isVisible());
    clickAt(target, target->rect().center());
}

void clickBeside(QDialog* dialog) {
    const QPoint global = dialog->parentWidget()->mapToGlobal(QPoint(8, 8));
    QWindow* top =
        dialog->geometry().contains(global) ? dialog->windowHandle() : dialog->parentWidget()->windowHandle();
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFromGlobal(global));
}
