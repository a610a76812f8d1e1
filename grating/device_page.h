#pragma once

#include "grating/ruling_plan.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Which way a printer turns a landscape page onto its paper: Plus90 lays
// the page's left edge on the paper's bottom edge, Minus90 on its top edge.
enum class LandscapeTurn { Plus90, Minus90 };

// The page a driver receives, as CUPS's raster filters make it for one job:
// the sheet, its printable box and the device's grid of dots. Lengths are in
// points (1/72 in) from the paper's top-left corner, the paper portrait.
struct DevicePage {
    int dpiX = 0; // across the paper
    int dpiY = 0; // down the paper
    QSizeF paper;
    QRectF printable;
    // Where the first device dot begins: the paper's corner, or the
    // printable box's when the raster covers only that box.
    QPointF gridStart;
    QSize rasterDots; // the raster's width and height in dots
    LandscapeTurn turn = LandscapeTurn::Plus90;

    bool isKnown() const { return dpiX > 0 && dpiY > 0; }
    // The resolution that spaces vertical lines drawn in `orientation`:
    // the device axis across them once the page is on the paper.
    int acrossDpi(Orientation orientation) const { return orientation == Orientation::Portrait ? dpiX : dpiY; }
    int alongDpi(Orientation orientation) const { return orientation == Orientation::Portrait ? dpiY : dpiX; }

    friend bool operator==(const DevicePage &a, const DevicePage &b)
    {
        return a.dpiX == b.dpiX && a.dpiY == b.dpiY && a.paper == b.paper && a.printable == b.printable
            && a.gridStart == b.gridStart && a.rasterDots == b.rasterDots && a.turn == b.turn;
    }
};

// The page as the lines are drawn on it, `orientation` up, in points from
// its top-left corner: its size, the printable box and where the lines'
// origin goes, on the first whole device dot inside the printable box in
// both directions.
struct DrawnPage {
    QSizeF size;
    QRectF printable;
    QPointF origin;
};
DrawnPage drawnPage(const DevicePage &device, Orientation orientation);
