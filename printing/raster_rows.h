#pragma once

#include <QBrush>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <vector>

class QPainter;

// Which rows of a raster a painter can make differ, and what reaches each
// band of rows, learnt from what it draws (the shapes it hands the paint
// engine, not its dots): the painter runs once onto a device that keeps
// only its shapes. A row no shape begins, ends or draws a figure in holds
// the same dots as the row above it when that row is like it: only one row
// of such a run need be painted. A band that only the painter's solid
// boxes reach is painted with those of its own calls, as it made them; any
// other with the painter itself. The dots themselves stay the painter's.
class RasterRows
{
public:
    // The rows of a raster of `width` x `height` dots, in bands of
    // `bandRows`, that `paint` draws on through `toRaster`.
    RasterRows(unsigned width, unsigned height, unsigned bandRows, const QTransform &toRaster,
               const std::function<void(QPainter &)> &paint);

    // For every row, the row painted for it: itself, or the first of the
    // run it repeats.
    std::vector<unsigned> source;
    // How many rows are painted.
    unsigned painted = 0;
    // Rows no shape reaches: no dots, nothing to look at, and nothing
    // drawn there on a band.
    std::vector<bool> untouched;

    // Paints the band from row `top` onto `painter`, set up as the painter
    // is for it (the raster's transform moved up to the band).
    void paintBand(QPainter &painter, unsigned top) const;

    // One call of the painter that filled solid boxes, and the raster
    // rows it reaches.
    struct Fill {
        QBrush brush;
        std::vector<QRectF> rects;
        double top = 0, bottom = 0;
    };

private:
    const std::function<void(QPainter &)> &m_paint;
    unsigned m_bandRows;
    std::vector<Fill> m_fills;
    // Per band: whether only the painter can draw it, else its fills.
    std::vector<bool> m_needsPainter;
};
