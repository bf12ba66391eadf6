/*
 * Supplies the process-wide file picker, which is a test replacement or a Qt file dialog, and the
 * start folder that QtFileSaver also uses. pickFile builds a QFileDialog that accepts one existing
 * file and filters by the given extensions. It waits on SystemDialog::answer and returns the first
 * selected path.
 */
#include "core/services/FilePicker.h"

#include "core/services/SystemDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

FilePicker *g_picker = nullptr;

} // namespace

FilePicker &FilePicker::instance()
{
    static QtFilePicker qtPicker;
    return g_picker ? *g_picker : qtPicker;
}

void FilePicker::setInstance(FilePicker *picker)
{
    g_picker = picker;
}

QString QtFilePicker::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the documents location is empty or not a folder, the home folder is used.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QCoro::Task<std::optional<QString>> QtFilePicker::pickFile(QWidget *parent, Options options)
{
    // The dialog is built without a parent; the owning widget is given only to
    // SystemDialog::answer.
    const SystemDialog::Owned<QFileDialog> dialog(new QFileDialog(nullptr, options.title, startFolder()));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString &extension : options.extensions)
        patterns << QStringLiteral("*.") + extension;
    // For example, "Spreadsheets" with {"xlsx","xls"} gives "Spreadsheets (*.xlsx *.xls)". No
    // extensions leaves the dialog without a filter.
    if (!patterns.isEmpty())
        dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(options.filterName, patterns.join(QLatin1Char(' '))));
    const int result = co_await SystemDialog::answer(dialog.get(), parent);
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
