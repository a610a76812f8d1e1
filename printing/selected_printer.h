#pragma once

#include "grating/paper.h"
#include "grating/ruling_plan.h"
#include "grating/print_request.h"

#include <QString>

// The printer as the user chose it in printer setup, kept by the window
// on its own thread: a CUPS queue or a PDF file, the paper and its
// orientation, and what the sheet holds. A print request copies it.
struct SelectedPrinter {
    // Empty: whatever CUPS prints to by default, looked up when it is
    // needed, so a printing service that starts after the program still
    // serves it.
    QString queue;
    // Not empty: the grating goes into this PDF file instead, one page per copy.
    QString fileName;
    Orientation orientation = Orientation::Portrait;
    Paper paper = Paper::Letter;
    SheetKind sheet = SheetKind::Grating;

    bool printsToFile() const { return !fileName.isEmpty(); }
    // The request Print makes of the window's fields and this choice.
    PrintRequest request(LpiChoice lpi, int dpi, int copies) const
    {
        PrintRequest request;
        request.lpi = lpi;
        request.dpi = dpi;
        request.copies = copies;
        request.orientation = orientation;
        request.paper = paper;
        request.sheet = sheet;
        request.queue = queue;
        request.fileName = fileName;
        return request;
    }
};
