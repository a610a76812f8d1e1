#include "print_document.h"

#include "grating/page_layout.h"
#include "grating/print_error.h"
#include "grating/sheet_painter.h"
#include "printing/exact_paper_pdf.h"
#include "printing/raster_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

struct PrintWords {
    Q_DECLARE_TR_FUNCTIONS(CupsPrinterService)
};

[[noreturn]] void fail(const QString &message)
{
    throw PrintError(message);
}

const QByteArray kPdfTrailer = QByteArrayLiteral("%%EOF\n");
constexpr double kPointsPerInch = 72;

} // namespace

QByteArray renderPdf(const Sheet &sheet, int pages, QSizeF paper)
{
    const int dpi = sheet.dotsPerInch;
    if (dpi <= 0)
        fail(PrintWords::tr("Cannot print at %1 DPI.").arg(dpi));
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Qt moves the origin to the margins in whole units of the
        // resolution; the device's grid may start a fraction of a dot off
        // (a printable edge of 14 pt is 116.67 dots at 600 DPI), so the
        // page is written whole and the origin moved exactly.
        QPageLayout full = sheet.page;
        full.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(full);
        writer.setResolution(dpi);
        writer.setCreator(QStringLiteral("Diffraction Grating Printer"));
        QPainter painter;
        if (!painter.begin(&writer))
            fail(PrintWords::tr("The print job could not be started: Qt's PDF writer refused it."));
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QMarginsF origin = sheet.page.margins(QPageLayout::Point);
        painter.translate(origin.left() * dpi / kPointsPerInch, origin.top() * dpi / kPointsPerInch);
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !writer.newPage())
                fail(PrintWords::tr("The print job could not be made: a new page was refused."));
            paintSheet(painter, sheet);
        }
        if (!painter.end())
            fail(PrintWords::tr("The print job could not be finished."));
    }
    // A document that does not end in its trailer is cut short somewhere.
    if (!pdf.endsWith(kPdfTrailer))
        fail(PrintWords::tr("The print job came out incomplete and was not sent."));
    // Qt writes the page in whole points; the paper is not.
    if (sheet.page.orientation() == QPageLayout::Landscape)
        paper.transpose();
    QByteArray exact = withExactPaper(pdf, paper);
    if (exact.isEmpty())
        fail(PrintWords::tr("The print job came out incomplete and was not sent."));
    return exact;
}

PrintDocument makePrintDocument(const PrintRequest &request, const Sheet &sheet, const CupsQueueInfo &queue,
                                int pages)
{
    // A driver that reads raster gets the program's own: its header as the
    // filters would make it, the sheet's dots on the driver's grid. No
    // filter runs then to move, scale, turn or grey the page. Made once,
    // for every copy.
    if (!request.printsToFile() && pages == 1) {
        const DeviceModes &modes = queue.deviceOn(request.paper);
        const DeviceMode *mode = deviceModeFor(queue, request);
        if (modes.input != DriverInput::Document && mode) {
            const RasterJobDocument raster =
                makeRasterJobDocument(modes.input, *mode, request.orientation, sheet.dotsPerInch,
                                      [&](QPainter &painter) { paintSheet(painter, sheet); });
            if (raster.data.isEmpty())
                fail(rasterRefusal(queue.queue, raster.problem));
            return {raster.data, raster.format, 1};
        }
    }
    // Every other printer takes PDF; its filters rasterise it at the resolution
    // the job's options choose. A file's page is the paper itself; a
    // printer's, the sheet its description names.
    const QSizeF paper = request.printsToFile() ? paperPoints(request.paper) : devicePageFor(queue, request).paper;
    return {renderPdf(sheet, pages, paper), QByteArrayLiteral("application/pdf"), pages};
}

const DeviceMode *deviceModeFor(const CupsQueueInfo &queue, const PrintRequest &request)
{
    if (request.printsToFile())
        return nullptr;
    const DeviceModes &device = queue.deviceOn(request.paper);
    if (device.modes.isEmpty())
        return nullptr;
    // The one that prints the resolution the lines are drawn at, else the
    // queue's own: the job then still names it, whatever the queue's defaults.
    const DeviceMode *mode = device.find(request.dpi, request.orientation);
    return mode ? mode : &device.modes.first();
}

DevicePage devicePageFor(const CupsQueueInfo &queue, const PrintRequest &request)
{
    if (const DeviceMode *mode = deviceModeFor(queue, request))
        return request.orientation == Orientation::Portrait ? mode->portrait : mode->landscape;
    // A PDF file has no unprintable edge; a queue without a description
    // says only where its printable area lies.
    const QMargins margins = request.printsToFile() ? QMargins() : queue.paperMargins.value(request.paper);
    return assumedDevicePage(margins, request.dpi, request.paper);
}

JobOptions jobOptionsFor(const CupsQueueInfo &queue, const PrintRequest &request)
{
    const DeviceMode *mode = deviceModeFor(queue, request);
    JobOptions options = pinnedJobOptions(request.orientation, mode ? mode->landscape.turn : LandscapeTurn::Plus90,
                                           request.paper);
    const int dpi = request.dpi;
    if (mode) {
        // The description's own choices that give the page the lines were drawn for.
        options += mode->choices;
    } else if (queue.resolution.supports(dpi, request.orientation) && QSize(dpi, dpi) != queue.resolution.defaultMode) {
        // Without a description, the IPP attribute asks for the resolution.
        options << qMakePair(QByteArrayLiteral("printer-resolution"), QByteArray::number(dpi) + "dpi");
    }
    return options;
}
