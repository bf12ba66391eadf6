#include "core/services/FilePicker.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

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

QCoro::Task<std::optional<QString>> QtFilePicker::pickFile(QWidget *parent, Options options)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, options.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString &extension : options.extensions)
        patterns << QStringLiteral("*.") + extension;
    if (!patterns.isEmpty())
        dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(options.filterName, patterns.join(QLatin1Char(' '))));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
