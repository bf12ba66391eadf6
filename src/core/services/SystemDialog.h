#pragma once

#include <QCoroTask>
#include <QObject>

#include <memory>

class QDialog;
class QWidget;

// The platform's own dialogs (open file, print) shown from the app. Such a
// dialog has no widget parent: the app's style sheet reaches everything
// inside its windows, and these dialogs keep the platform's look.
namespace SystemDialog {

// Shows dialog modal to context's window and centred over it, without a
// nested event loop; it is deleted when closed, or with context.
void open(QDialog *dialog, QWidget *context);

// Shows dialog as open() does and waits for the user's answer (a
// QDialog::DialogCode). The dialog stays until its owner has read it;
// context going away answers Rejected.
QCoro::Task<int> answer(QDialog *dialog, QWidget *context);

// Deletes a dialog once the event that delivered its answer is over.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// A dialog awaited with answer(), deleted when its reader is done with it.
template<class Dialog>
using Owned = std::unique_ptr<Dialog, DeleteLater>;

} // namespace SystemDialog
