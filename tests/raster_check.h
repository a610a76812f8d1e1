#pragma once

#include "grating/ruling_plan.h"

#include <cups/raster.h>

#include <QImage>
#include <QString>

#include <vector>

// A page of device dots, one bit each, set where the dot is dark: a Letter
// page at 1200 DPI is 17 MB this way, not 135.
class DotRaster
{
public:
    DotRaster() = default;
    DotRaster(int width, int height);

    bool isNull() const { return m_width == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool dark(int x, int y) const { return m_bits[size_t(y) * m_wordsPerRow + x / 64] >> (x % 64) & 1; }
    void setDark(int x, int y) { m_bits[size_t(y) * m_wordsPerRow + x / 64] |= quint64(1) << (x % 64); }
    const quint64 *row(int y) const { return m_bits.data() + size_t(y) * m_wordsPerRow; }
    // A row of 8-bit greys: below the middle is dark.
    void setGreyRow(int y, const uchar *grey);
    // A picture, one pixel a dot.
    static DotRaster fromImage(const QImage &image);
    friend bool operator==(const DotRaster &a, const DotRaster &b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height && a.m_bits == b.m_bits;
    }

    // The landscape page CUPS turned onto this portrait paper: its left
    // edge lies on the paper's bottom edge, its top edge on the paper's left.
    DotRaster turnedBackToLandscape() const;
    // The same for a printer that turns landscape pages the other way
    // (Minus90): the page's left edge on the paper's top edge.
    DotRaster turnedBackFromMinus90() const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_wordsPerRow = 0;
    std::vector<quint64> m_bits;
};

// Rasterises page `page` of a PDF at `dpi` with poppler, one bit a dot and
// no smoothing. A null raster (and a reason) on failure.
DotRaster rasterisePdf(const QString &pdfPath, int dpi, QString *error = nullptr, int page = 1);

// A CUPS device raster as libcups reads it, with what its header says.
struct DeviceRaster {
    DotRaster dots;
    int dotsPerInch = 0;    // across the paper; Header says the rest
    int paperWidthDots = 0; // the whole sheet, from the header's page size, at each axis's resolution
    int paperHeightDots = 0;
    int left = 0;           // where the raster's first dot lies on the sheet
    int top = 0;
    int pages = 0;
    cups_page_header2_t pageHeader{}; // the first page's
};
DeviceRaster readCupsRaster(const QString &path, QString *error);

// Where the plan's lines must show on a raster: the printable area's
// top-left corner in dots.
struct ExpectedRuling {
    RulingPlan plan;
    int left = 0;
    int top = 0;
};

// Empty when the raster shows exactly the plan's lines, each one dot wide,
// where the page has room for them, and nothing else; otherwise what differs.
QString checkRuling(const DotRaster &page, const ExpectedRuling &expected);
