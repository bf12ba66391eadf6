#include "core/services/FilePicker.h"

#include "core/widgets/DialogResult.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

FilePicker *replacement = nullptr;

QString filterFor(PickedFileType type)
{
    switch (type) {
    case PickedFileType::image:
        return QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)");
    case PickedFileType::spreadsheet:
        return QStringLiteral("Spreadsheets (*.xlsx *.xls *.csv)");
    }
    return {};
}

} // namespace

FilePicker &FilePicker::instance()
{
    static QtFilePicker qtPicker;
    return replacement ? *replacement : qtPicker;
}

void FilePicker::setInstance(FilePicker *picker)
{
    replacement = picker;
}

QCoro::Task<std::optional<PickedFile>> QtFilePicker::pickFile(QWidget *parent, PickedFileType type)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QString(), QString(), filterFor(type));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int result = co_await dialogResult(dialog);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    const QString path = dialog->selectedFiles().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    co_return PickedFile{QFileInfo(path).fileName(), path, file.readAll()};
}
