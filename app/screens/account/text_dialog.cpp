#include "screens/account/text_dialog.h"

#include "components/common/copy_text.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "ui/font_style.h"
#include "ui/notices.h"
#include "ui/plain_label.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <optional>

namespace {

// Writes the whole file or leaves what was there: the reason when it could not.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

TextDialog::TextDialog(QWidget* parent, Options options)
    : DimmedDialog(parent)
    , text_(options.text)
    , saveName_(options.saveName)
    , dismissible_(options.dismissible) {
    setObjectName(QStringLiteral("textDialog"));
    setWindowTitle(options.title);
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(12);
    auto* heading = new PlainLabel(options.title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(heading);
    if (!options.intro.isEmpty()) {
        auto* intro = new PlainLabel(options.intro, this);
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }
    auto* body = new PlainLabel(options.text, this);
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
    if (!saveName_.isEmpty()) {
        auto* save = new QPushButton(QStringLiteral("Salvează ca fișier…"), this);
        save->setObjectName(QStringLiteral("saveFile"));
        save->setProperty("variant", QStringLiteral("text"));
        save->setAutoDefault(false);
        buttons->addWidget(save);
        connect(save, &QPushButton::clicked, this, &TextDialog::saveToFile);
    }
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

QCoro::Task<> TextDialog::saveToFile() {
    QPointer<TextDialog> self(this);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QPointer<QFileDialog> picker =
        new QFileDialog(this, QStringLiteral("Salvează datele"), QDir(folder).filePath(saveName_),
                        QStringLiteral("Fișiere JSON (*.json)"));
    picker->setAcceptMode(QFileDialog::AcceptSave);
    picker->setDefaultSuffix(QStringLiteral("json"));
    const int result = co_await runModal(picker);
    if (!self || !picker || result != QDialog::Accepted || picker->selectedFiles().isEmpty())
        co_return;
    const QString path = picker->selectedFiles().constFirst();
    if (const auto failure = writeWhole(path, text_.toUtf8())) {
        if (Notices* notices = Notices::of(this))
            notices->show(QStringLiteral("Fișierul nu a putut fi salvat: ") + *failure, Notices::kErrorMs);
    } else {
        showInfo(this, QStringLiteral("Datele au fost salvate în ") + QDir::toNativeSeparators(path) + u'.');
    }
}

void TextDialog::reject() {
    // Backup codes are shown once: only the explicit button may close that dialog.
    if (dismissible_ || closing_)
        DimmedDialog::reject();
}
