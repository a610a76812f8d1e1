#pragma once

#include "grating/paper.h"
#include "grating/ruling_plan.h"

#include <QString>

// What a printed sheet holds.
enum class SheetKind {
    Grating,   // the grating chosen in the window, across the page
    TestSheet, // the three gratings and the finer ones the resolution rules as labelled strips, and two rulers
};

// One press of Print, or one print command line: everything the job needs,
// taken on the window's thread. Nothing after it reads the window.
struct PrintRequest {
    LpiChoice lpi = LpiChoice::Lpi100;
    int dpi = 0;
    int copies = 1;
    Orientation orientation = Orientation::Portrait;
    Paper paper = Paper::Letter;
    SheetKind sheet = SheetKind::Grating;
    // A CUPS queue (empty: whatever CUPS prints to by default, looked up
    // when the job starts), unless a PDF file is named.
    QString queue;
    QString fileName;

    bool printsToFile() const { return !fileName.isEmpty(); }
    // The same request at another resolution (the printer's own, chosen
    // in answer to its question).
    PrintRequest withDpi(int otherDpi) const
    {
        PrintRequest other = *this;
        other.dpi = otherDpi;
        return other;
    }
};
