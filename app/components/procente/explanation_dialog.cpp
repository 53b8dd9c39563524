#include "components/procente/explanation_dialog.h"

#include "components/common/dialog_layout.h"
#include "components/common/dialogs.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

void addSection(QVBoxLayout* column, const QString& heading, const QString& text) {
    auto* title = new PlainLabel(heading);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    column->addWidget(title);
    auto* body = new PlainLabel(text);
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(body);
    column->addSpacing(12);
}

} // namespace

ExplanationDialog::ExplanationDialog(QWidget* parent, Marime marime)
    : QDialog(parent) {
    const MetricTexts& texte = texteMarime(marime);
    setObjectName(QStringLiteral("explicatieDialog"));
    setWindowTitle(texte.titlu);
    setMaximumWidth(kMaxWidth);
    QVBoxLayout* layout = addDialogFrame(this, texte.titlu, 16).layout;

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("explicatie"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    addSection(column, QStringLiteral("Ce înseamnă"), texte.ceInseamna);
    addSection(column, QStringLiteral("Cum și de ce crește"), texte.cumCreste);
    addSection(column, QStringLiteral("Cum se calculează"), texte.cumSeCalculeaza);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    scroll->setMinimumHeight(240);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Am înțeles"), this);
    close->setObjectName(QStringLiteral("amInteles"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<> arataExplicatie(QWidget* where, Marime marime) {
    co_await runModal(new ExplanationDialog(where->window(), marime));
}
