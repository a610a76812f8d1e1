#pragma once

#include "grating/device_page.h"
#include "grating/paper.h"
#include "grating/printer_resolution.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

typedef struct _http_s http_t;
struct cups_page_header2_s;
struct ppd_file_s;

using TJobOptions = QList<QPair<QByteArray, QByteArray>>;

// The device page a raster header describes.
TDevicePage DevicePageFromHeader(const cups_page_header2_s &header, int landscape);

// What a queue's driver takes in, from its description's filters: a
// document it rasterises (PDF, PostScript), a CUPS raster (hpcups,
// Gutenprint, brlaser, splix, ESC/P-R, c2esp...), or PWG or Apple raster
// for a driverless printer.
enum class TDriverInput { Document, CupsRaster, PwgRaster, AppleRaster };

// One resolution a printer description offers, with the choices that give
// it: every option of the description that changes the resolution, set.
struct TDeviceMode {
    TJobOptions Choices;
    TDevicePage Portrait;  // the page a portrait job gets with these choices
    TDevicePage Landscape; // and a landscape one
    // The page headers the raster filters make for those jobs, as the
    // bytes of a cups_page_header2_t: a raster driver gets them as they are.
    QByteArray PortraitHeader;
    QByteArray LandscapeHeader;
};

// What a queue's printer description makes of a job: the resolutions it
// offers and the page each gives, computed as CUPS's raster filters do.
struct TDeviceModes {
    bool Described = false; // false for a queue without a description
    // The description has no such paper: CUPS would print on another.
    bool PaperMissing = false;
    TDriverInput Input = TDriverInput::Document;
    QList<TDeviceMode> Modes; // the queue's own defaults first, then by resolution

    // The printer's resolutions as the window shows them.
    TPrinterResolution Resolution() const;
    // The mode that gives exactly `dpi` across lines drawn in `orientation`,
    // the defaults where they do; null when none does.
    const TDeviceMode *Find(int dpi, TOrientation orientation) const;
};

// A printer description (PPD) opened for computing pages.
class TPrinterDescription
{
public:
    // Null when the file cannot be read as a description or libcupsimage is missing.
    static std::unique_ptr<TPrinterDescription> Open(const QString &path);
    ~TPrinterDescription();
    TPrinterDescription(const TPrinterDescription &) = delete;
    TPrinterDescription &operator=(const TPrinterDescription &) = delete;

    // The page the driver receives for a job carrying `options`, as the
    // raster filters make it: the description's defaults, then the job's
    // options marked, then its page header interpreted. Unknown when the
    // description's code cannot be interpreted.
    TDevicePage Page(const TJobOptions &options) const;
    // The page header itself, as the raster filters make it; false where
    // the description's code cannot be interpreted.
    bool Header(const TJobOptions &options, cups_page_header2_s *header) const;
    TDriverInput Input() const { return m_input; }
    // Every resolution its options give on top of `jobOptions` (which carry
    // the orientation), each once.
    TDeviceModes Modes(const TJobOptions &jobOptions) const;
    // The same modes' pages on another paper: the choices that give a
    // resolution do not depend on the paper, the page does.
    TDeviceModes OnPaper(const TDeviceModes &modes, TPaper paper) const;

private:
    explicit TPrinterDescription(ppd_file_s *ppd);
    TLandscapeTurn Turn() const;
    // The page of a sheet rasterised whole, from the marked choices.
    TDevicePage SheetPage() const;
    // The resolution the marked choices set; empty where none does.
    QSize MarkedResolution() const;
    // Fills in each mode's page headers, for a raster driver.
    void keepHeaders(TDeviceModes &modes, const TJobOptions &portrait, const TJobOptions &landscape) const;
    ppd_file_s *m_ppd;
    // The driver takes PWG raster: the filters render the whole sheet.
    bool m_wholeSheet = false;
    TDriverInput m_input = TDriverInput::Document;
    // No CUPS raster driver: a PostScript printer's own interpreter, or
    // ghostscript under foomatic-rip, rasterises the whole sheet, at the
    // resolution the description's choices set in its PostScript code or
    // ghostscript's arguments. The raster header means nothing there.
    bool m_sheetRasterised = false;
};

// The queue's description read over `http` and what it offers for a job on
// each paper; `remote` for a queue of another scheduler's.
QMap<TPaper, TDeviceModes> ReadDeviceModes(http_t *http, const char *queue, bool remote);
// What the description in the file `path` offers on each paper.
QMap<TPaper, TDeviceModes> DeviceModesOf(const QString &path);

// The options that fix the page whatever the queue's defaults: paper,
// actual size, one page a sheet, no mirror or border, the orientation. A
// landscape job names the way the printer turns landscape pages: the
// filters follow the job's orientation over the description's.
TJobOptions PinnedJobOptions(TOrientation orientation, TLandscapeTurn turn = TLandscapeTurn::Plus90,
                             TPaper paper = TPaper::Letter);
