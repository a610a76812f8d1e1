#pragma once

#include <QByteArray>
#include <QSizeF>

// Qt's PDF engine writes a page's MediaBox in whole points, so an A4 page
// (595.276 × 841.89 pt) comes out 595 × 842, and a printer description's
// own A4 (595.20 × 841.80, 595.44 × 841.68…) is missed too; CUPS's pdftopdf
// then centres the page on the sheet, a fraction of a dot off the grid.
// Gives `pdf` (as Qt wrote it) with every page exactly `paper` points, what
// is drawn kept where it was from the page's top-left corner, where Qt's
// engine puts its origin: the page dictionaries and the cross-reference
// table written again, the drawing itself untouched, with no PDF library
// to load. Empty when `pdf` is not laid out as Qt's engine writes it.
QByteArray withExactPaper(const QByteArray &pdf, QSizeF paper);
