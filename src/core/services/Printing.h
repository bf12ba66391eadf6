#pragma once

#include "core/services/PrintDocument.h"

class QWidget;

// The system print dialog. printDocument opens it for the document and
// returns at once: the caller neither waits for the dialog nor hears how the
// job went.
class Printing
{
public:
    virtual ~Printing() = default;

    virtual void printDocument(QWidget *parent, PrintDocument document) = 0;

    // The process-wide facility (the Qt print dialog unless a test replaced it).
    static Printing &instance();
    // Replaces the facility (tests); nullptr restores the Qt one.
    static void setInstance(Printing *printing);
};
