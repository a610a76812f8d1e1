#pragma once

#include <QTransform>

#include <functional>
#include <vector>

class QPainter;

// Which rows of a raster a painter can make differ, learnt from what it
// draws (the shapes it hands the paint engine, not its dots): the painter
// runs once onto a device that keeps only each shape's bounds. A row no
// shape begins, ends or draws an unknown figure in holds the same dots as
// the row above it when that row is like it; only one row of such a run
// need be painted. The dots themselves stay the painter's.
struct RasterRows {
    // For every row, the row painted for it: itself, or the first of the
    // run it repeats.
    std::vector<unsigned> source;
    // How many rows are painted.
    unsigned painted = 0;
};

// The rows of a raster of `width` x `height` dots that `paint` draws on
// through `toRaster`.
RasterRows planRasterRows(unsigned width, unsigned height, const QTransform &toRaster,
                          const std::function<void(QPainter &)> &paint);
