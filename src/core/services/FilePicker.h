#pragma once

#include <QCoroTask>
#include <QStringList>

#include <optional>

class QWidget;

// The platform's open-file dialog for one file.
class FilePicker
{
public:
    struct Options
    {
        QString title{};
        QString filterName{};            // "Spreadsheets"
        QStringList extensions{};        // without dots: {"xlsx", "xls"}
    };

    virtual ~FilePicker() = default;

    // The chosen file's path, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, Options options) = 0;

    // The process-wide picker (the Qt one unless a test replaced it).
    static FilePicker &instance();
    // Replaces the picker (tests); nullptr restores the Qt one.
    static void setInstance(FilePicker *picker);
};

// QFileDialog, opened window-modal without a nested event loop, in the
// user's documents folder (the home folder when there is none).
class QtFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, Options options) override;

    static QString startFolder();
};
