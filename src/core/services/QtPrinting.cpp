/*
 * Shows a print dialog for a document and paints the document on the chosen printer when the user
 * accepts. printDocument returns at once and paints from the accepted signal, while print awaits
 * the dialog's answer and reports cancelled, printed or a thrown failure.
 */
#include "core/services/QtPrinting.h"

#include "core/services/SystemDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <memory>
#include <stdexcept>

void QtPrinting::printDocument(QWidget *parent, PrintDocument document)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(document.jobName);
    printer->setPageSize(document.pageSize);
    printer->setFullPage(true);
    auto *dialog = new QPrintDialog(printer.get());
    dialog->setWindowTitle(document.jobName);
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [printer, document = std::move(document)] { document.paint(*printer); });
    SystemDialog::open(dialog, parent);
}

QCoro::Task<Printing::Outcome> QtPrinting::print(QWidget *parent, PrintDocument document)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(document.jobName);
    // A given paperSize takes the place of pageSize here.
    printer->setPageSize(document.paperSize.value_or(document.pageSize));
    printer->setFullPage(true);
    const SystemDialog::Owned<QPrintDialog> dialog(new QPrintDialog(printer));
    // The dialog refers to its printer until it is deleted, after this task.
    QObject::connect(dialog.get(), &QObject::destroyed, [printer] { delete printer; });
    dialog->setWindowTitle(document.jobName);
    const int result = co_await SystemDialog::answer(dialog.get(), parent);
    if (result != QDialog::Accepted)
        co_return Outcome::cancelled;
    // A false return from paint means nothing was printed, and it becomes an exception rather than
    // an outcome.
    if (!document.paint(*printer))
        throw std::runtime_error("The printer could not be started");
    co_return Outcome::printed;
}
