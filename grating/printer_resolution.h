#pragma once

#include "grating/ruling_plan.h"

#include <QList>
#include <QSize>

// What a printer says of its resolutions, in dots per inch across the paper
// (width) and down it (height): the printer's dots need not be square.
struct PrinterResolution {
    QSize defaultMode;          // empty when the printer does not say
    QList<QSize> supported; // ascending; empty when the printer does not say

    // Square resolutions, as a printer without a description reports them.
    static PrinterResolution square(int usual, const QList<int> &supported)
    {
        PrinterResolution resolution;
        if (usual > 0)
            resolution.defaultMode = QSize(usual, usual);
        for (int dpi : supported)
            resolution.supported << QSize(dpi, dpi);
        return resolution;
    }

    bool isReported() const { return !defaultMode.isEmpty() || !supported.isEmpty(); }
    // The resolution a job gets when it asks for none.
    QSize usual() const { return !defaultMode.isEmpty() ? defaultMode : supported.isEmpty() ? QSize() : supported.last(); }
    // The dots per inch of `mode` across lines drawn in `orientation`.
    static int across(QSize mode, Orientation orientation)
    {
        return orientation == Orientation::Portrait ? mode.width() : mode.height();
    }
    // True when the printer can print one dot for each unit at `dpi`
    // across lines drawn in `orientation`.
    bool supports(int dpi, Orientation orientation) const
    {
        for (QSize mode : supported) {
            if (across(mode, orientation) == dpi)
                return true;
        }
        return supported.isEmpty() && across(defaultMode, orientation) == dpi;
    }
    friend bool operator==(const PrinterResolution &a, const PrinterResolution &b)
    {
        return a.defaultMode == b.defaultMode && a.supported == b.supported;
    }
};
