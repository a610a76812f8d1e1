#pragma once

#include <QList>

// What a printer says of its resolution, in dots per inch. Only square
// resolutions count: a grating needs the same dot across and down.
struct TPrinterResolution {
    int Default = 0;     // 0 when the printer does not say
    QList<int> Supported; // ascending; empty when the printer does not say

    bool IsReported() const { return Default > 0 || !Supported.isEmpty(); }
    // True when the printer can print one dot for each unit at `dpi`.
    bool Supports(int dpi) const { return Supported.contains(dpi) || (Supported.isEmpty() && dpi == Default); }
    friend bool operator==(const TPrinterResolution &a, const TPrinterResolution &b)
    {
        return a.Default == b.Default && a.Supported == b.Supported;
    }
};
