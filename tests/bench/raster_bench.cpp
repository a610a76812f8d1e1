// How long the raster document of one job takes to make, queue by queue:
// the document each raster queue's job carries, made again and again in
// this process (the queue asked about once, outside the time). Run by hand
// against a scheduler with the queues named:
//   raster_bench QUEUE:PAPER:ORIENTATION:DPI:LPI...
#include "grating/sheet_painter.h"
#include "print_now.h"
#include "printing/cups_printer_info.h"
#include "printing/print_document.h"
#include "printing/raster_document.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cups/raster.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Takes the arguments one by one: the five fields become a print request, the queue's answer
// supplies the page, the mode and the input kind, and the sheet is laid out once, so the timed
// loop holds only the making of the document. The sorted times and the mode's page header then
// give one row of output. A malformed argument ends the run with 2, after the rows of those before
// it; a queue without a mode is passed over and the exit status stays 0.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Unset, zero, negative or not a number all give 15, so at least one time is kept and the
    // median below has something to index.
    const int rounds = qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 15;
    for (int i = 1; i < argc; ++i) {
        const QStringList f = QString::fromLocal8Bit(argv[i]).split(QLatin1Char(':'));
        if (f.size() != 5) {
            std::fprintf(stderr, "QUEUE:PAPER(letter|a4):ORIENTATION(p|l):DPI:LPI\n");
            return 2;
        }
        SelectedPrinter printer;
        printer.queue = f[0];
        // Only the exact lower-case "a4" and "l" select A4 and landscape; other spellings mean
        // Letter and portrait, just as an LPI other than 200 or 150 means 100.
        printer.paper = f[1] == QLatin1String("a4") ? Paper::A4 : Paper::Letter;
        printer.orientation = f[2] == QLatin1String("l") ? Orientation::Landscape : Orientation::Portrait;
        const int dpi = f[3].toInt();
        const LpiChoice lpi = f[4] == QLatin1String("200") ? LpiChoice::Lpi200
            : f[4] == QLatin1String("150")                 ? LpiChoice::Lpi150
                                                           : LpiChoice::Lpi100;
        const PrintRequest request = printer.request(lpi, dpi, 1);
        const CupsQueueInfo queue = CupsPrinterInfo::query(printer.queue);
        const Sheet sheet = makeSheet(request, devicePageFor(queue, request));
        const DeviceMode *mode = deviceModeFor(queue, request);
        if (!mode) {
            std::fprintf(stderr, "%s: no mode\n", argv[i]);
            continue;
        }
        const DriverInput input = queue.deviceOn(request.paper).input;
        std::vector<double> ms;
        qsizetype bytes = 0;
        // One pass more than asked for: pass 0 warms up and its time is dropped, so 15 rounds make
        // 16 documents and keep 15 times.
        for (int r = 0; r <= rounds; ++r) {
            QElapsedTimer clock;
            clock.start();
            const RasterJobDocument document = makeRasterJobDocument(
                input, *mode, request.orientation, sheet.dotsPerInch, [&](QPainter &p) { paintSheet(p, sheet); });
            // The clock is read before a problem is reported, so writing to stderr stays out of
            // the time.
            if (r > 0)
                ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            bytes = document.data.size();
            if (document.data.isEmpty())
                std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(document.problem));
        }
        // Sorted, the middle entry is the median: index 7 of 15. With an even count it is the
        // upper of the two middle ones, index 2 of 4.
        std::sort(ms.begin(), ms.end());
        cups_page_header2_t h;
        const QByteArray &hb = request.orientation == Orientation::Portrait ? mode->portraitHeader : mode->landscapeHeader;
        // Copied into a real struct because the array's bytes promise no alignment for one; the
        // chosen header must hold at least sizeof h bytes.
        std::memcpy(&h, hb.constData(), sizeof h);
        std::printf("%-40s %6.2f ms (%.2f-%.2f)  %u x %u, space %u, %u bits, order %u, %u B/line, %lld B\n", argv[i],
                    ms[ms.size() / 2], ms.front(), ms.back(), h.cupsWidth, h.cupsHeight, h.cupsColorSpace,
                    h.cupsBitsPerColor, h.cupsColorOrder, h.cupsBytesPerLine, (long long)bytes);
    }
    return 0;
}
