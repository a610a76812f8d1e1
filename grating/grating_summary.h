#pragma once

#include "grating/printer_resolution.h"
#include "grating/ruling_plan.h"

#include <QSize>
#include <QString>

// The grating a resolution actually gives, in words: the spacing in dots,
// the lines per inch achieved and the width the lines cover; for a plan
// that cannot be printed, the reason Print gives.
// Counted over `printable` (the printable area in dots from line 0, the
// page as drawn) where given: lines beyond it do not print.
QString describeGrating(LpiChoice lpi, int32_t dpi, Orientation orientation, Paper paper = Paper::Letter,
                        QSize printable = QSize());

// A printer that says it prints at other resolutions than the one typed
// puts its own dots under the lines: they come out wider, uneven or run
// together. What that printer would make of the grating, and what to type.
struct ResolutionMismatch {
    bool applies = false; // the printer says, and the typed resolution is not one of its own
    int printerDpi = 0;   // the resolution it prints at across the lines
    int suggested = 0;    // one of its resolutions that prints the grating exactly; 0 if none does
    QString effect;       // what would print, in words
    QString lines;        // the same without the sentence on the printer's resolution
    QString advice;       // what to type instead, in words
};
// Across the lines drawn in `orientation`: the axis the lines are spaced on.
ResolutionMismatch checkPrinterResolution(LpiChoice lpi, int32_t dpi, const PrinterResolution &printer,
                                           Orientation orientation);

// The printer's resolutions as printer setup and the command line show
// them: the usual one, then the others; both numbers where the dots are
// not square. "not reported" where the printer does not say.
QString describePrinterResolution(const PrinterResolution &resolution);
