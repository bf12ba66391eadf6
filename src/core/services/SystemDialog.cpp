#include "core/services/SystemDialog.h"

#include <QDialog>
#include <QWindow>

namespace SystemDialog {

void open(QDialog *dialog, QWidget *context)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (context) {
        QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
        // With a transient parent, the dialog is modal to that window and centred over it.
        dialog->winId();
        if (QWindow *parentWindow = context->window()->windowHandle())
            dialog->windowHandle()->setTransientParent(parentWindow);
    }
    dialog->open();
}

} // namespace SystemDialog
