#include "core/services/QtPrinting.h"

#include "core/services/SystemDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <memory>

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
