#pragma once

#include "core/services/Printing.h"

#include <QList>
#include <QString>

#include <stdexcept>

// Records every document handed to the print dialog instead of opening it;
// an awaited print answers `outcome`, or throws `failure` when one is set.
// Installed while it lives.
class RecordingPrinting : public Printing
{
public:
    RecordingPrinting() { Printing::setInstance(this); }
    ~RecordingPrinting() override { Printing::setInstance(nullptr); }

    void printDocument(QWidget *, PrintDocument document) override { documents.append(std::move(document)); }

    QCoro::Task<Outcome> print(QWidget *, PrintDocument document) override
    {
        documents.append(std::move(document));
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        co_return outcome;
    }

    QList<PrintDocument> documents;
    Outcome outcome = Outcome::printed;
    QString failure;
};
