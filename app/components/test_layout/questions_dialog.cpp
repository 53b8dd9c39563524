/*
 * Puts the number grid in a scroll area inside a dialog and keeps the tapped index for the caller
 * to read after it closes.
 */
#include "components/test_layout/questions_dialog.h"

#include "components/common/dialog_layout.h"
#include "components/test_layout/grila_numere.h"

#include <QScrollArea>
#include <QVBoxLayout>

QuestionsDialog::QuestionsDialog(QWidget* parent, int count, int index,
                                 const std::function<StareIntrebare(int)>& stateOf)
    : QDialog(parent) {
    setObjectName(QStringLiteral("intrebarileDialog"));
    setWindowTitle(QStringLiteral("Întrebările"));
    QVBoxLayout* layout = addDialogFrame(this, windowTitle(), 16).layout;

    grid_ = new GrilaNumere(
        count, index,
        [this](int chosen) {
            // Stored before accept(), so the choice is there once the dialog reports its result.
            // Closing without a tap leaves it empty.
            chosen_ = chosen;
            accept();
        },
        stateOf);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Hands the grid, created without a parent, to the scroll area, and its viewport becomes the
    // area the grid clips its cells to.
    scroll->setWidget(grid_);
    scroll->setMinimumWidth(grid_->sizeHint().width() + 12);
    scroll->setMaximumHeight(420);
    layout->addWidget(scroll, 1);

    addDialogButtons(this, layout,
                     {.rejectText = QStringLiteral("Închide"), .rejectName = QStringLiteral("inchide")});
}
