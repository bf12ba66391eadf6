#pragma once

#include "core/services/Printing.h"

// QPrintDialog over a QPrinter: when the user accepts, the document is
// painted on the printer with its own page format.
class QtPrinting : public Printing
{
public:
    void printDocument(QWidget *parent, PrintDocument document) override;
    QCoro::Task<Outcome> print(QWidget *parent, PrintDocument document) override;
};
