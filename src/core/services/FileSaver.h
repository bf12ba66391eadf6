#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// The platform's save-file dialog for one file.
class FileSaver
{
public:
    struct Options
    {
        QString title{};
        QString fileName{};              // proposed, in the user's documents folder
        QString filterName{};            // "PDF documents"
        QString extension{};             // without the dot: "pdf"
    };

    virtual ~FileSaver() = default;

    // The path the user chose, or nothing when they cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseSavePath(QWidget *parent, Options options) = 0;

    // The process-wide dialog (the Qt one unless a test replaced it).
    static FileSaver &instance();
    // Replaces the dialog (tests); nullptr restores the Qt one.
    static void setInstance(FileSaver *saver);
};

// QFileDialog in save mode, opened window-modal without a nested event loop.
class QtFileSaver : public FileSaver
{
public:
    QCoro::Task<std::optional<QString>> chooseSavePath(QWidget *parent, Options options) override;
};
