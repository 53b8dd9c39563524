#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The bottom notice (snack bar) of one main window: floats above the content, one at a time.
class Notices : public QWidget {
    Q_OBJECT

public:
    static constexpr int kErrorMs = 5000;
    static constexpr int kInfoMs = 4000;

    explicit Notices(QWidget* host);

    // The notices of the window that shows this widget.
    static Notices* of(const QWidget* widget);

    // Replaces any notice on screen.
    void show(const QString& text, int durationMs);
    // Shows the notices over another widget from now on (a dialog covering the window), keeping the
    // one on screen and its time.
    void setHost(QWidget* host);
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* label_;
    QTimer timer_;
};
