#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

enum class PickedFileType { image, spreadsheet };

// One file the user chose, with its contents.
struct PickedFile
{
    QString name; // the file name without its folder
    QString path;
    QByteArray bytes;
};

// The platform's open-file dialog for one file.
class FilePicker
{
public:
    virtual ~FilePicker() = default;

    // The chosen file, or nothing when the user cancelled or the file could
    // not be read.
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *parent, PickedFileType type) = 0;

    // The process-wide facility (the Qt file dialog unless a test replaced it).
    static FilePicker &instance();
    // Replaces the facility (tests); nullptr restores the Qt one.
    static void setInstance(FilePicker *picker);
};

// QFileDialog, opened without blocking the event loop.
class QtFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *parent, PickedFileType type) override;
};
