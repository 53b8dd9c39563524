#pragma once

#include <QFrame>

struct ChapterRow;

// One chapter as a card: its number in the catalogue, name, counts, the three bars of the user's
// progress when there is any, and the chapter buttons.
class RandCapitol : public QFrame {
    Q_OBJECT

public:
    explicit RandCapitol(const ChapterRow& row, QWidget* parent = nullptr);

    // The question count, and with progress the seen, learned and wrongly answered ones.
    static QString countsLine(const ChapterRow& row);
};
