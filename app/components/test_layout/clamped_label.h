#pragma once

#include <QTextLayout>
#include <QWidget>

// Wrapped text of at most maxLines lines, the last cut with an ellipsis; parts of the text may
// carry their own format (weight, colour).
class ClampedLabel : public QWidget {
    Q_OBJECT

public:
    ClampedLabel(int maxLines, qreal lineHeight, QWidget* parent = nullptr);

    void setText(const QString& text, const QList<QTextLayout::FormatRange>& formats = {});
    void setMaxLines(int maxLines, qreal lineHeight);
    QString text() const { return text_; }
    // The text as drawn at a width, one entry per line (the cut line ends with "…").
    QStringList linesAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        QList<QTextLayout::FormatRange> formats;
    };
    QList<Line> arrange(int width) const;
    qreal lineStep() const;

    QString text_;
    QList<QTextLayout::FormatRange> formats_;
    int maxLines_;
    qreal lineHeight_;
};
