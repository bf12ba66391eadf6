#pragma once

class QDialog;
class QWidget;

// The platform's own dialogs (open file, print) shown from the app. Such a
// dialog has no widget parent: the app's style sheet reaches everything
// inside its windows, and these dialogs keep the platform's look.
namespace SystemDialog {

// Shows dialog modal to context's window and centred over it, without a
// nested event loop; it is deleted when closed, or with context.
void open(QDialog *dialog, QWidget *context);

} // namespace SystemDialog
