#pragma once

#include <QStringList>
#include <QWidget>

// Plain text wrapped over at most a few lines; when it needs more, the last line shown ends with
// an ellipsis. The whole text is the tooltip.
class ClampedText : public QWidget {
    Q_OBJECT

public:
    ClampedText(const QString& text, int maxLines, QWidget* parent = nullptr);

    QString text() const { return text_; }
    // The lines drawn at a width.
    QStringList lines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int maxLines_;
};
