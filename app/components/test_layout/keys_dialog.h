#pragma once

#include <QDialog>

// "Taste": the short list of the keys that answer and move on a question page.
class KeysDialog : public QDialog {
    Q_OBJECT

public:
    explicit KeysDialog(QWidget* parent = nullptr);
};
