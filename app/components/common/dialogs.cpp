#include "components/common/dialogs.h"

#include "components/common/ask_text_dialog.h"
#include "components/common/confirm_dialog.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

QCoro::Task<int> runModal(QDialog* dialog) {
    QPointer<QDialog> guard(dialog);
    dialog->setModal(true);
    dialog->show();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (guard)
        guard->deleteLater();
    co_return result;
}

QCoro::Task<bool> confirm(QWidget* where, QString title, QString text, QString confirmLabel, QString cancel) {
    const int result =
        co_await runModal(new ConfirmDialog(where->window(), title, text, confirmLabel, cancel));
    co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<QString>> askText(QWidget* where, QString title, QString label,
                                            AskTextOptions options) {
    QPointer<AskTextDialog> dialog =
        new AskTextDialog(where->window(), title, label, options.hint, options.initial, options.obscure);
    const int result = co_await runModal(dialog);
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->text();
}
