#pragma once

#include "grating/ruling_plan.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

// Rasterises page 1 of a PDF at `dpi` without antialiasing, so each device
// dot is one pixel. Returns a null image (and a reason) on failure.
QImage RasterisePdf(const QString &pdfPath, int dpi, QString *error = nullptr);

// Where the plan's lines must show on a page raster: the printable area's
// top-left corner in pixels.
struct TExpectedRuling {
    TRulingPlan Plan;
    int Left = 0;
    int Top = 0;
};

// Empty when the raster shows exactly the plan's lines, each one pixel wide,
// where the page has room for them, and nothing else; otherwise what differs.
QString CheckRuling(const QImage &page, const TExpectedRuling &expected);
// The same, with the printable area taken from the layout the page was drawn in.
QString CheckRuling(const QImage &page, const TRulingPlan &plan, const QPageLayout &layout, int dpi);
