#pragma once

#include <QCoroTask>

class QDialog;

// Waits until the dialog finishes and gives its result code. A dialog
// destroyed before it finished (with the screen that owns it) counts as
// rejected; the waiting task then resumes on a later turn of the event loop,
// when the owner is gone, so its still-shown check sees that.
//
//   dialog->open();
//   const int result = co_await dialogResult(dialog);
//   if (!self || result != QDialog::Accepted) co_return;
QCoro::Task<int> dialogResult(QDialog *dialog);
