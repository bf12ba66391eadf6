#pragma once

#include "core/services/PrintDocument.h"

#include <QCoroTask>

class QWidget;

// The system print dialog. printDocument opens it for the document and
// returns at once: the caller neither waits for the dialog nor hears how the
// job went. print waits for the dialog and tells a printed job from a
// cancelled one.
class Printing
{
public:
    enum class Outcome { printed, cancelled };

    virtual ~Printing() = default;

    virtual void printDocument(QWidget *parent, PrintDocument document) = 0;
    // Throws when the document cannot be painted on the printer.
    virtual QCoro::Task<Outcome> print(QWidget *parent, PrintDocument document) = 0;

    // The process-wide facility (the Qt print dialog unless a test replaced it).
    static Printing &instance();
    // Replaces the facility (tests); nullptr restores the Qt one.
    static void setInstance(Printing *printing);
};
