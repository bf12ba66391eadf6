#include "core/services/SystemDialog.h"

#include <QCoroSignal>
#include <QDialog>
#include <QWindow>

namespace SystemDialog {

namespace {

void showOver(QDialog *dialog, QWidget *context)
{
    if (context) {
        // With a transient parent, the dialog is modal to that window and centred over it.
        dialog->winId();
        if (QWindow *parentWindow = context->window()->windowHandle())
            dialog->windowHandle()->setTransientParent(parentWindow);
    }
    dialog->open();
}

} // namespace

void open(QDialog *dialog, QWidget *context)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (context)
        QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
    showOver(dialog, context);
}

QCoro::Task<int> answer(QDialog *dialog, QWidget *context)
{
    // Not deleted on close: the awaited signal arrives queued to the dialog
    // itself, and would be dropped with a dialog already deleted.
    if (context)
        QObject::connect(context, &QObject::destroyed, dialog, &QDialog::reject);
    showOver(dialog, context);
    const int result = co_await qCoro(dialog, &QDialog::finished);
    co_return result;
}

} // namespace SystemDialog
