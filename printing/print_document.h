#pragma once

#include "grating/device_page.h"
#include "grating/print_request.h"
#include "grating/sheet.h"
#include "printing/cups_printer_info.h"
#include "printing/printer_description.h"

#include <QByteArray>

// What a job hands over for its sheet: the bytes, and their format as CUPS
// names it (a MIME type).
struct PrintDocument {
    QByteArray data;
    QByteArray format;
    int pages = 0;
};

// The one place that chooses a document for a job: what the request prints
// on the queue `queue` describes, `pages` copies of `sheet` in one
// document. Throws PrintError when it cannot be made whole.
PrintDocument makePrintDocument(const PrintRequest &request, const Sheet &sheet, const CupsQueueInfo &queue,
                                int pages);

// The sheet `pages` times over as one complete PDF document, drawn by Qt's
// PDF engine at the sheet's resolution with one unit a dot, its page
// exactly `paper` (portrait, in points: the layout's own page size is in
// whole points).
QByteArray renderPdf(const Sheet &sheet, int pages, QSizeF paper);

// The description's choices a job of `request` carries on `queue`: the
// mode that prints its resolution, else the queue's own; null without a
// description.
const DeviceMode *deviceModeFor(const CupsQueueInfo &queue, const PrintRequest &request);
// The page the driver receives for `request` on `queue`, from its
// description where it has one, else from its printable area; a PDF file's
// is its whole paper.
DevicePage devicePageFor(const CupsQueueInfo &queue, const PrintRequest &request);
// Every option that moves or scales the page, named so that no queue
// default can change it, and the choices of the resolution's mode.
JobOptions jobOptionsFor(const CupsQueueInfo &queue, const PrintRequest &request);
