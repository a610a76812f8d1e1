#pragma once

#include "grating/device_page.h"
#include "grating/ruling_plan.h"

#include <QByteArray>
#include <QString>
#include <QTransform>

#include <functional>

class QPainter;
struct cups_page_header2_s;

// Paints one sheet onto `painter`, whose unit is one of the sheet's dots
// and whose origin is the sheet's origin (the drawn page's Origin).
using SheetPainter = std::function<void(QPainter &painter)>;

// Which raster a driver reads: a CUPS raster (the header exactly as the
// raster filters make it), or PWG or Apple raster (a driverless printer's,
// whole sheet; Apple raster from the PWG header).
enum class RasterKind { Cups, Pwg, Apple };

// Why a page header cannot be written with black as its colour space's
// black (a colour space without a black, an unknown order); empty when it can.
QString rasterHeaderProblem(const cups_page_header2_s &header);

// The sheet's dots to the raster's: the sheet's origin on the drawn page,
// the drawn page turned onto the portrait paper, the paper onto the grid.
QTransform sheetToRaster(const DevicePage &device, Orientation orientation, int sheetDpi);

// A raster document of one page for a driver whose page header is
// `header`: the sheet `paint` draws, at `sheetDpi` dots per inch across its
// lines, laid on `device`'s grid the way `orientation` and its landscape
// turn put it there, every dot the sheet covers written black in the
// header's colour space and the rest as no ink. Compressed, byte for byte
// as libcups's raster writer writes it (its page header is libcups's own);
// `paint` may be called several times (once to learn its shapes, then for
// the bands of rows that can differ). Empty, with `error` set, when it
// cannot be made.
QByteArray writeRasterDocument(const cups_page_header2_s &header, RasterKind kind, const DevicePage &device,
                               Orientation orientation, int sheetDpi, const SheetPainter &paint,
                               QString *error = nullptr);

struct DeviceMode;
enum class DriverInput;

// The document one job of a command carries where the queue's driver
// reads raster: made once per command and sent for every copy.
struct RasterJobDocument {
    QByteArray data;   // empty: the queue goes the document (PDF) way
    QByteArray format; // its document-format
    QString problem;   // why a raster driver cannot be given its raster
};

// The raster document for a job of `mode` to a driver taking `input`, the
// sheet drawn at `sheetDpi` in `orientation`; nothing for a driver that
// rasterises a document itself.
RasterJobDocument makeRasterJobDocument(DriverInput input, const DeviceMode &mode, Orientation orientation,
                                        int sheetDpi, const SheetPainter &paint);

// Why a job to a raster driver is refused before anything is sent, where
// its raster cannot be written (`problem`, from the document): through
// the filters its lines would not be the program's own dots.
QString rasterRefusal(const QString &printer, const QString &problem);

// The PWG raster header for a driverless printer whose description's
// header is `described`: the same paper, resolution and colour type, in
// the fields PWG raster has. False when the colour type is none PWG names.
bool pwgHeader(const cups_page_header2_s &described, cups_page_header2_s *pwg);
