#pragma once

#include "grating/sheet.h"

#include <QRect>

#include <vector>

class QPainter;

// The one painter of a sheet, for the PDF document, the preview, a raster
// of device dots and the tests alike. The painter's unit is one device dot
// and its origin the sheet's origin (line 0's first dot, on the printable
// area's top-left); any paint device serves, a 1-bit QImage included.

// The dots the sheet's lines cover, one rectangle a line (the gratings'
// lines, then each ruler's baseline and ticks), in the order painted.
std::vector<QRect> sheetLineDots(const Sheet &sheet);

// The lines as solid black dots, then the labels.
void paintSheet(QPainter &painter, const Sheet &sheet);
// The lines of `dots` alone, each filled on its own.
void paintLineDots(QPainter &painter, const std::vector<QRect> &dots);
// The labels alone, as paintSheet paints them.
void paintSheetLabels(QPainter &painter, const Sheet &sheet);
