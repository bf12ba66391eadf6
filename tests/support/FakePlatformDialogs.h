#pragma once

#include "core/services/DatePicker.h"
#include "core/services/FilePicker.h"
#include "core/services/Printing.h"

#include <QList>

#include <deque>

// Stand-ins for the platform's print, file and date dialogs. Each installs
// itself while it lives and restores the real one when destroyed.

// Records every document handed to the print dialog.
class RecordingPrinting : public Printing
{
public:
    RecordingPrinting() { Printing::setInstance(this); }
    ~RecordingPrinting() override { Printing::setInstance(nullptr); }

    void printDocument(QWidget *, PrintDocument document) override { documents.append(std::move(document)); }

    QList<PrintDocument> documents;
};

// Answers each open-file dialog with the next scripted file (nothing when
// the script is empty: the user cancelled).
class FakeFilePicker : public FilePicker
{
public:
    FakeFilePicker() { FilePicker::setInstance(this); }
    ~FakeFilePicker() override { FilePicker::setInstance(nullptr); }

    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, PickedFileType type) override
    {
        requests.append(type);
        if (files.empty())
            co_return std::nullopt;
        std::optional<PickedFile> next = files.front();
        files.pop_front();
        co_return next;
    }

    std::deque<std::optional<PickedFile>> files;
    QList<PickedFileType> requests;
};

// Answers each date picker with the next scripted date (nothing when the
// script is empty: dismissed), and records what it was opened with.
class FakeDatePicker : public DatePicker
{
public:
    struct Opened
    {
        QDate initial;
        QDate first;
        QDate last;
    };

    FakeDatePicker() { DatePicker::setInstance(this); }
    ~FakeDatePicker() override { DatePicker::setInstance(nullptr); }

    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initial, QDate first, QDate last) override
    {
        opened.append({initial, first, last});
        if (dates.empty())
            co_return std::nullopt;
        std::optional<QDate> next = dates.front();
        dates.pop_front();
        co_return next;
    }

    std::deque<std::optional<QDate>> dates;
    QList<Opened> opened;
};
