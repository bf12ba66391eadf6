/*
 * Hands out the process-wide printing facility: a test's replacement when set, else one shared
 * QtPrinting.
 */
#include "core/services/Printing.h"

#include "core/services/QtPrinting.h"

namespace {

Printing *replacement = nullptr;

} // namespace

Printing &Printing::instance()
{
    static QtPrinting qtPrinting;
    return replacement ? *replacement : qtPrinting;
}

void Printing::setInstance(Printing *printing)
{
    replacement = printing;
}
