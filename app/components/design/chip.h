#pragma once

#include <QPushButton>

// A toggle chip: an outlined label that, when on, fills with the theme's primary colour and shows
// a check mark in front of its words. The theme's style sheet gives its colours; the mark's room is
// kept when off, so toggling never moves the chips beside it.
class Chip : public QPushButton {
    Q_OBJECT

public:
    static constexpr int kMarkSize = 18;

    Chip(const QString& text, bool on, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintMark();
};
