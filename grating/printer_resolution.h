#pragma once

#include "grating/ruling_plan.h"

#include <QList>
#include <QSize>

// What a printer says of its resolutions, in dots per inch across the paper
// (width) and down it (height): the printer's dots need not be square.
struct TPrinterResolution {
    QSize Default;          // empty when the printer does not say
    QList<QSize> Supported; // ascending; empty when the printer does not say

    // Square resolutions, as a printer without a description reports them.
    static TPrinterResolution Square(int usual, const QList<int> &supported)
    {
        TPrinterResolution resolution;
        if (usual > 0)
            resolution.Default = QSize(usual, usual);
        for (int dpi : supported)
            resolution.Supported << QSize(dpi, dpi);
        return resolution;
    }

    bool IsReported() const { return !Default.isEmpty() || !Supported.isEmpty(); }
    // The resolution a job gets when it asks for none.
    QSize Usual() const { return !Default.isEmpty() ? Default : Supported.isEmpty() ? QSize() : Supported.last(); }
    // The dots per inch of `mode` across lines drawn in `orientation`.
    static int Across(QSize mode, TOrientation orientation)
    {
        return orientation == TOrientation::Portrait ? mode.width() : mode.height();
    }
    // True when the printer can print one dot for each unit at `dpi`
    // across lines drawn in `orientation`.
    bool Supports(int dpi, TOrientation orientation) const
    {
        for (QSize mode : Supported) {
            if (Across(mode, orientation) == dpi)
                return true;
        }
        return Supported.isEmpty() && Across(Default, orientation) == dpi;
    }
    friend bool operator==(const TPrinterResolution &a, const TPrinterResolution &b)
    {
        return a.Default == b.Default && a.Supported == b.Supported;
    }
};
