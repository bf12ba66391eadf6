/*
 * Supplies the process-wide save dialog, which is a test replacement or QtFileSaver.
 * chooseSavePath proposes options.fileName inside FilePicker's start folder and limits the dialog
 * to one extension when one is given. It waits on SystemDialog::answer and returns the first
 * selected path.
 */
#include "core/services/FileSaver.h"

#include "core/services/FilePicker.h"
#include "core/services/SystemDialog.h"

#include <QDir>
#include <QFileDialog>

namespace {

FileSaver *g_saver = nullptr;

} // namespace

FileSaver &FileSaver::instance()
{
    static QtFileSaver qtSaver;
    return g_saver ? *g_saver : qtSaver;
}

void FileSaver::setInstance(FileSaver *saver)
{
    g_saver = saver;
}

QCoro::Task<std::optional<QString>> QtFileSaver::chooseSavePath(QWidget *parent, Options options)
{
    const QString proposed = QDir(QtFilePicker::startFolder()).filePath(options.fileName);
    const SystemDialog::Owned<QFileDialog> dialog(new QFileDialog(nullptr, options.title, proposed));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!options.extension.isEmpty()) {
        // A name typed without an extension gets this one added, e.g. "report" becomes
        // "report.pdf".
        dialog->setDefaultSuffix(options.extension);
        dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(options.filterName, options.extension));
    }
    dialog->selectFile(proposed);
    const int result = co_await SystemDialog::answer(dialog.get(), parent);
    // Cancelling, or accepting with no selection, gives nothing.
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
