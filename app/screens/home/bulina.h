#pragma once

#include <QString>
#include <QWidget>
#include <optional>

// The 24×24 dot of a training score in the colour the service named: "verde", "galben", "rosu";
// any other value is an empty ring.
class Bulina : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 24;

    Bulina(const std::optional<QString>& color, bool onDark, QWidget* parent = nullptr);

    // The fill of a colour name; invalid for an empty ring.
    static QColor fill(const std::optional<QString>& color);
    static QString tooltip(const std::optional<QString>& color);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    bool onDark_;
};
