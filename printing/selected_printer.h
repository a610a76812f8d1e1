#pragma once

#include "grating/ruling_plan.h"

#include <QString>

// The printer that setup and printing share for the whole run, as the user
// chose it: a CUPS queue or a PDF file, and the orientation of the paper,
// which is always Letter.
struct TSelectedPrinter {
    // Empty: whatever CUPS prints to by default, looked up when it is
    // needed, so a printing service that starts after the program still
    // serves it.
    QString Queue;
    // Not empty: the grating goes into this PDF file instead, one page per copy.
    QString FileName;
    TOrientation Orientation = TOrientation::Portrait;

    bool PrintsToFile() const { return !FileName.isEmpty(); }
};
