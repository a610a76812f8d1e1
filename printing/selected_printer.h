#pragma once

#include "grating/paper.h"
#include "grating/ruling_plan.h"
#include "grating/sheet.h"

#include <QString>

// The printer that setup and printing share for the whole run, as the user
// chose it: a CUPS queue or a PDF file, the paper and its orientation, and
// what the sheet holds.
struct TSelectedPrinter {
    // Empty: whatever CUPS prints to by default, looked up when it is
    // needed, so a printing service that starts after the program still
    // serves it.
    QString Queue;
    // Not empty: the grating goes into this PDF file instead, one page per copy.
    QString FileName;
    TOrientation Orientation = TOrientation::Portrait;
    TPaper Paper = TPaper::Letter;
    TSheetKind Sheet = TSheetKind::Grating;

    bool PrintsToFile() const { return !FileName.isEmpty(); }
};
