#pragma once

#include "grating/sheet.h"
#include "raster_check.h"

#include <QString>

// Empty when the test sheet shows on the raster as it must, the printable
// corner at `left`, `top`: every strip that can be ruled has one-dot lines
// exactly dpi / lpi dots apart over its whole height and at least 15 mm
// wide, each finer than 200 LPI on whole steps of two dots or more, rows
// clear of each other, each blank strip
// and every gap between lines is white, and each ruler's ticks stand one dot
// wide at whole dots: tick k of the millimetre ruler at k * dpi / 25.4,
// of the inch ruler at k * dpi / 10, rounded to the nearest dot (a half
// up). Otherwise what differs.
QString checkTestSheet(const DotRaster &page, const Sheet &sheet, int left, int top);
