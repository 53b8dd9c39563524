#pragma once

#include "components/common/dimmed_dialog.h"

#include <QCoro/QCoroTask>

// A dialog showing a block of monospace, selectable text with "Copiază" (copies it, stays open),
// optionally "Salvează ca fișier…" (writes it to a file the user picks, stays open) and a closing
// button. Used for the exported data and for backup codes.
class TextDialog : public DimmedDialog {
    Q_OBJECT

public:
    struct Options {
        QString title;
        QString intro; // above the text when not empty
        QString text;
        int fontSize = 12;
        QSize area;           // scrolling area size; empty for the text's natural size
        QString copiedNotice; // shown after "Copiază"
        QString closeLabel;
        bool dismissible = true; // false: only the closing button closes it, not Escape or a click beside it
        QString saveName{};      // the file name offered by "Salvează ca fișier…"; empty: no such button
    };

    TextDialog(QWidget* parent, Options options);

public Q_SLOTS:
    void reject() override;

private:
    QCoro::Task<> saveToFile();

    QString text_;
    QString saveName_;
    bool dismissible_;
    bool closing_ = false;
};
