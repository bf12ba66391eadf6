#include "core/services/FilePicker.h"

#include "core/services/SystemDialog.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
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
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QCoro::Task<std::optional<QString>> QtFilePicker::pickFile(QWidget *parent, Options options)
{
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, options.title, startFolder());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString &extension : options.extensions)
        patterns << QStringLiteral("*.") + extension;
    if (!patterns.isEmpty())
        dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(options.filterName, patterns.join(QLatin1Char(' '))));
    SystemDialog::open(dialog, parent);
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
