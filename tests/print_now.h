#pragma once

#include "grating/sheet.h"
#include "printing/selected_printer.h"

// One print job as the window's Print makes it of `printer` and the
// fields, run on this thread with every question answered "print".
// Throws EPrintError.
void printNow(const TSelectedPrinter &printer, TLpiChoice lpi, int dpi, int copies);

// The sheet such a job lays out, the printer asked about itself now (its
// page is the sheet's Page). Throws EPrintError for a refused plan.
TSheet sheetFor(const TSelectedPrinter &printer, TLpiChoice lpi, int dpi);
