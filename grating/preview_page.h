#pragma once

#include "grating/sheet.h"

#include <QRect>

class QPainter;

// The sheet as the preview shows it: the page Print would send first.
struct PreviewPage {
    Sheet sheet;
    QRect paper; // in dots, the sheet's origin at (0, 0)

    explicit PreviewPage(Sheet shown = {});
    bool isEmpty() const { return sheet.dotsPerInch <= 0; }
    int dotsPerInch() const { return sheet.dotsPerInch; }
    // Where the lines are, in dots; empty when there are none.
    QRect ruled() const;
    // Paints the paper and the sheet, `scale` device pixels to a dot. Where
    // a dot is smaller than a pixel the lines cannot show one by one, and
    // each grating is filled with the grey its lines make on average
    // instead of a moiré of whichever lines happen to hit a pixel.
    void render(QPainter &painter, qreal scale) const;
};
