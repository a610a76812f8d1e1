#pragma once

#include "grating/sheet.h"
#include "printing/selected_printer.h"

// One print job as the window's Print makes it of `printer` and the
// fields, run on this thread with every question answered "print".
// Throws PrintError.
void printNow(const SelectedPrinter &printer, LpiChoice lpi, int dpi, int copies);

// The sheet such a job lays out, the printer asked about itself now (its
// page is the sheet's Page). Throws PrintError for a refused plan.
Sheet sheetFor(const SelectedPrinter &printer, LpiChoice lpi, int dpi);
