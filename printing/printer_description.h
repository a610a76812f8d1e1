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

using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// The device page a raster header describes.
DevicePage devicePageFromHeader(const cups_page_header2_s &header, int landscape);

// What a queue's driver takes in, from its description's filters: a
// document it rasterises (PDF, PostScript), a CUPS raster (hpcups,
// Gutenprint, brlaser, splix, ESC/P-R, c2esp...), or PWG or Apple raster
// for a driverless printer.
enum class DriverInput { Document, CupsRaster, PwgRaster, AppleRaster };

// One resolution a printer description offers, with the choices that give
// it: every option of the description that changes the resolution, set.
struct DeviceMode {
    JobOptions choices;
    DevicePage portrait;  // the page a portrait job gets with these choices
    DevicePage landscape; // and a landscape one
    // The page headers the raster filters make for those jobs, as the
    // bytes of a cups_page_header2_t: a raster driver gets them as they are.
    QByteArray portraitHeader;
    QByteArray landscapeHeader;
};

// What a queue's printer description makes of a job: the resolutions it
// offers and the page each gives, computed as CUPS's raster filters do.
struct DeviceModes {
    bool described = false; // false for a queue without a description
    // The description has no such paper: CUPS would print on another.
    bool paperMissing = false;
    DriverInput input = DriverInput::Document;
    QList<DeviceMode> modes; // the queue's own defaults first, then by resolution

    // The printer's resolutions as the window shows them.
    PrinterResolution resolution() const;
    // The mode that gives exactly `dpi` across lines drawn in `orientation`,
    // the defaults where they do; null when none does.
    const DeviceMode *find(int dpi, Orientation orientation) const;
};

// A printer description (PPD) opened for computing pages.
class PrinterDescription
{
public:
    // Null when the file cannot be read as a description or libcupsimage is missing.
    static std::unique_ptr<PrinterDescription> open(const QString &path);
    ~PrinterDescription();
    PrinterDescription(const PrinterDescription &) = delete;
    PrinterDescription &operator=(const PrinterDescription &) = delete;

    // The page the driver receives for a job carrying `options`, as the
    // raster filters make it: the description's defaults, then the job's
    // options marked, then its page header interpreted. Unknown when the
    // description's code cannot be interpreted. `header`, where given, gets
    // that page header's bytes for a raster driver (empty for the others).
    DevicePage page(const JobOptions &options, QByteArray *header = nullptr) const;
    // The page header itself, as the raster filters make it; false where
    // the description's code cannot be interpreted.
    bool pageHeader(const JobOptions &options, cups_page_header2_s *header) const;
    DriverInput input() const { return m_input; }
    // Every resolution its options give on top of `jobOptions` (which carry
    // the orientation), each once.
    DeviceModes modes(const JobOptions &jobOptions) const;
    // The same modes' pages on another paper: the choices that give a
    // resolution do not depend on the paper, the page does.
    DeviceModes onPaper(const DeviceModes &modes, Paper paper) const;

private:
    explicit PrinterDescription(ppd_file_s *ppd);
    LandscapeTurn turn() const;
    // The page of a sheet rasterised whole, from the marked choices.
    DevicePage sheetPage() const;
    // The resolution the marked choices set; empty where none does.
    QSize markedResolution() const;
    ppd_file_s *m_ppd;
    // The driver takes PWG raster: the filters render the whole sheet.
    bool m_wholeSheet = false;
    DriverInput m_input = DriverInput::Document;
    // No CUPS raster driver: a PostScript printer's own interpreter, or
    // ghostscript under foomatic-rip, rasterises the whole sheet, at the
    // resolution the description's choices set in its PostScript code or
    // ghostscript's arguments. The raster header means nothing there.
    bool m_sheetRasterised = false;
};

// The queue's description read over `http` and what it offers for a job on
// each paper; `remote` for a queue of another scheduler's.
QMap<Paper, DeviceModes> readDeviceModes(http_t *http, const char *queue, bool remote);
// What the description in the file `path` offers on each paper; with
// `letterOnly`, on Letter alone (all a listing of resolutions shows).
QMap<Paper, DeviceModes> deviceModesOf(const QString &path, bool letterOnly = false);

// The options that fix the page whatever the queue's defaults: paper,
// actual size, one page a sheet, no mirror or border, the orientation. A
// landscape job names the way the printer turns landscape pages: the
// filters follow the job's orientation over the description's.
JobOptions pinnedJobOptions(Orientation orientation, LandscapeTurn turn = LandscapeTurn::Plus90,
                             Paper paper = Paper::Letter);
