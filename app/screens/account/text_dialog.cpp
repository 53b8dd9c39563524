#include "screens/account/text_dialog.h"

#include "components/common/copy_text.h"
#include "ui/font_style.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TextDialog::TextDialog(QWidget* parent, Options options)
    : DimmedDialog(parent)
    , dismissible_(options.dismissible) {
    setObjectName(QStringLiteral("textDialog"));
    setWindowTitle(options.title);
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(12);
    auto* heading = new QLabel(options.title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(heading);
    if (!options.intro.isEmpty()) {
        auto* intro = new QLabel(options.intro, this);
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }
    auto* body = new QLabel(options.text, this);
    body->setObjectName(QStringLiteral("dialogText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(options.fontSize);
    body->setStyleSheet(fontStyle(mono));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (options.area.isEmpty()) {
        layout->addWidget(body);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(body);
        scroll->setFixedSize(options.area);
        layout->addWidget(scroll);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* copy = new QPushButton(QStringLiteral("Copiază"), this);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setProperty("variant", QStringLiteral("text"));
    copy->setAutoDefault(false);
    auto* close = new QPushButton(options.closeLabel, this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, [this, text = options.text, notice = options.copiedNotice] {
        copyText(parentWidget(), text, notice);
    });
    connect(close, &QPushButton::clicked, this, [this] {
        closing_ = true;
        DimmedDialog::reject();
    });
}

void TextDialog::reject() {
    // Backup codes are shown once: only the explicit button may close that dialog.
    if (dismissible_ || closing_)
        DimmedDialog::reject();
}
