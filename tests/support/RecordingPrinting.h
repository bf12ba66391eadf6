#pragma once

#include "core/services/Printing.h"

#include <QList>

// Records every document handed to the print dialog instead of opening it.
// Installed while it lives.
class RecordingPrinting : public Printing
{
public:
    RecordingPrinting() { Printing::setInstance(this); }
    ~RecordingPrinting() override { Printing::setInstance(nullptr); }

    void printDocument(QWidget *, PrintDocument document) override { documents.append(std::move(document)); }

    QList<PrintDocument> documents;
};
