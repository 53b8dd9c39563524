#include "components/test_layout/questions_dialog.h"

#include "components/test_layout/grila_numere.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QuestionsDialog::QuestionsDialog(QWidget* parent, int count, int index,
                                 const std::function<StareIntrebare(int)>& stateOf)
    : QDialog(parent) {
    setObjectName(QStringLiteral("intrebarileDialog"));
    setWindowTitle(QStringLiteral("Întrebările"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(16);

    auto* heading = new QLabel(windowTitle(), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(heading);

    grid_ = new GrilaNumere(
        count, index,
        [this](int chosen) {
            chosen_ = chosen;
            accept();
        },
        stateOf);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(grid_);
    scroll->setMinimumWidth(grid_->sizeHint().width() + 12);
    scroll->setMaximumHeight(420);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Închide"), this);
    close->setObjectName(QStringLiteral("inchide"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}
