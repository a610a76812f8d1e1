#pragma once

#include "grating/ruling_plan.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Which way a printer turns a landscape page onto its paper: Plus90 lays
// the page's left edge on the paper's bottom edge, Minus90 on its top edge.
enum class TLandscapeTurn { Plus90, Minus90 };

// The page a driver receives, as CUPS's raster filters make it for one job:
// the sheet, its printable box and the device's grid of dots. Lengths are in
// points (1/72 in) from the paper's top-left corner, the paper portrait.
struct TDevicePage {
    int DpiX = 0; // across the paper
    int DpiY = 0; // down the paper
    QSizeF Paper;
    QRectF Printable;
    // Where the first device dot begins: the paper's corner, or the
    // printable box's when the raster covers only that box.
    QPointF GridStart;
    QSize RasterDots; // the raster's width and height in dots
    TLandscapeTurn Turn = TLandscapeTurn::Plus90;

    bool IsKnown() const { return DpiX > 0 && DpiY > 0; }
    // The resolution that spaces vertical lines drawn in `orientation`:
    // the device axis across them once the page is on the paper.
    int AcrossDpi(TOrientation orientation) const { return orientation == TOrientation::Portrait ? DpiX : DpiY; }
    int AlongDpi(TOrientation orientation) const { return orientation == TOrientation::Portrait ? DpiY : DpiX; }

    friend bool operator==(const TDevicePage &a, const TDevicePage &b)
    {
        return a.DpiX == b.DpiX && a.DpiY == b.DpiY && a.Paper == b.Paper && a.Printable == b.Printable
            && a.GridStart == b.GridStart && a.RasterDots == b.RasterDots && a.Turn == b.Turn;
    }
};

// The page as the lines are drawn on it, `orientation` up, in points from
// its top-left corner: its size, the printable box and where the lines'
// origin goes, on the first whole device dot inside the printable box in
// both directions.
struct TDrawnPage {
    QSizeF Size;
    QRectF Printable;
    QPointF Origin;
};
TDrawnPage DrawnPage(const TDevicePage &device, TOrientation orientation);
