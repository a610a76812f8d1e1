// Printing benchmark, run by print_bench.sh against a private scheduler of
// its own. The program's print command (a fresh printing service each
// time: the question about the printer, the document, a job per copy) is
// paired in each round with the best libcups can do from one process with
// the program's own document: one connection, the queue looked up and
// described once, then Create-Job and Send-Document per copy. Both are
// timed until the scheduler has accepted every whole document; the
// rounds alternate which goes first, and each waits for an idle scheduler
// outside its time. Then with 200 queues: printer setup until its list is
// shown, paired with `lpstat -e`, and one copy to the default printer
// against the same with one queue.
#include "app/printer_setup_dialog.h"
#include "cups_queue.h"
#include "grating/print_error.h"
#include "print_now.h"
#include "printing/print_job.h"
#include "printing/printer_catalog.h"
#include "printing/recording_printer.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 21;
constexpr TLpiChoice kLpi = TLpiChoice::Lpi200;
constexpr int kDpi = 600;
constexpr int kQueues = 200;

struct TStats {
    double Median, Min, Max;
};

TStats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

struct TPair {
    std::vector<double> A, B, Ratio;
};

// Paired rounds of `a` and `b`, alternating which goes first; each returns
// its time in milliseconds, or a negative number when it failed.
bool pairedRounds(TPair &pair, const std::function<double()> &a, const std::function<double()> &b)
{
    a();
    b(); // warm-up
    for (int round = 0; round < kRounds; ++round) {
        double x, y;
        if (round % 2) {
            y = b();
            x = a();
        } else {
            x = a();
            y = b();
        }
        if (x < 0 || y < 0)
            return false;
        pair.A.push_back(x);
        pair.B.push_back(y);
        pair.Ratio.push_back(x / y);
    }
    return true;
}

void row(const char *measure, const std::vector<double> &v, const char *unit = "ms")
{
    const TStats s = stats(v);
    std::printf("| %s | %.1f %s | %.1f | %.1f | |\n", measure, s.Median, unit, s.Min, s.Max);
}

void ratioRow(const char *measure, const std::vector<double> &v, double target)
{
    const TStats s = stats(v);
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f %s |\n", measure, s.Median, s.Min, s.Max, target,
                s.Median <= target ? "met" : "MISSED");
}

// The same page as one content stream: every rectangle in one path, one fill.
qint64 oneFillBytes(const QPageLayout &layout)
{
    RecordingPrinter recorder;
    TSelectedPrinter landscape;
    landscape.Orientation = TOrientation::Landscape;
    runPrintJob(landscape.request(kLpi, kDpi, 1), *recorder.target());
    std::vector<QRect> rects;
    for (const auto &line : recorder.documents()[0].lines)
        rects.emplace_back(line.x0, line.y0, 1, line.y1 - line.y0);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        writer.setResolution(kDpi);
        writer.setCreator(QStringLiteral("Diffraction Grating Printer"));
        QPainter painter(&writer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(rects.data(), int(rects.size()));
    }
    return pdf.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TCupsQueue cups;
    if (!cups.IsRunning()) {
        std::fprintf(stderr, "no private scheduler: set PRIVATE_CUPSD_DIR and CUPS_SERVER\n");
        return 1;
    }
    // One queue to begin with: the raw "grating", the default.
    for (const char *queue : {"raster-gs", "raster-poppler", "postscript", "raster-300"})
        TCupsQueue::Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QString::fromLatin1(queue)});

    TSelectedPrinter named;
    named.Queue = QStringLiteral("grating");
    named.Orientation = TOrientation::Landscape;
    TSelectedPrinter byDefault = named;
    byDefault.Queue.clear();

    auto idle = [&] { return cups.WaitUntilIdle(); };
    auto program = [&](TSelectedPrinter &printer, int copies) {
        if (!idle())
            return -1.0;
        QElapsedTimer clock;
        clock.start();
        try {
            printNow(printer, kLpi, kDpi, copies); // nothing kept from the last round
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return -1.0;
        }
        return msSince(clock);
    };

    // The program's own document, as the scheduler received it.
    QTemporaryDir dir;
    const int before = int(cups.Documents().size());
    if (program(named, 1) < 0 || !idle() || cups.Documents().size() != before + 1)
        return 1;
    QFile documentFile(cups.Documents().last());
    documentFile.open(QIODevice::ReadOnly);
    const QByteArray document = documentFile.readAll();

    auto best = [&](const char *queue, int copies) {
        if (!idle())
            return -1.0;
        QElapsedTimer clock;
        clock.start();
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        cups_dest_t *dest = http ? cupsGetNamedDest(http, queue, nullptr) : nullptr;
        cups_dinfo_t *info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
        cups_option_t *options = nullptr;
        int optionCount = cupsAddOption("media", "na_letter_8.5x11in", 0, &options);
        optionCount = cupsAddOption("print-scaling", "none", optionCount, &options);
        bool ok = info != nullptr;
        for (int i = 0; ok && i < copies; ++i) {
            int job = 0;
            ok = cupsCreateDestJob(http, dest, info, &job, "", optionCount, options) <= IPP_STATUS_OK_EVENTS_COMPLETE
                && cupsStartDestDocument(http, dest, info, job, nullptr, CUPS_FORMAT_PDF, 0, nullptr, 1)
                    == HTTP_STATUS_CONTINUE
                && cupsWriteRequestData(http, document.constData(), size_t(document.size())) == HTTP_STATUS_CONTINUE
                && cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        }
        cupsFreeOptions(optionCount, options);
        if (info)
            cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
        if (http)
            httpClose(http);
        return ok ? msSince(clock) : -1.0;
    };

    TPair twenty, one, defaultAtOne, defaultAtMany, setup;
    if (!pairedRounds(twenty, [&] { return program(named, 20); }, [&] { return best("grating", 20); })
        || !pairedRounds(one, [&] { return program(named, 1); }, [&] { return best("grating", 1); })
        || !pairedRounds(defaultAtOne, [&] { return program(byDefault, 1); }, [&] { return best(nullptr, 1); })) {
        std::fprintf(stderr, "a round did not print\n");
        return 1;
    }

    QString out;
    if (!TCupsQueue::Admin(QStringLiteral("bash"),
                           {QStringLiteral("-c"), QStringLiteral("for i in $(seq -w 2 %1); do lpadmin -p school-$i -E "
                                                                 "-v capture:%2/out -m raw || exit 1; done")
                                                      .arg(kQueues)
                                                      .arg(cups.Dir())},
                           &out)) {
        std::fprintf(stderr, "%s\n", qPrintable(out));
        return 1;
    }
    auto openSetup = [&] {
        QElapsedTimer clock;
        clock.start();
        PrinterCatalog printers;
        TPrinterSetupDialog dialog(printers);
        double shown = -1;
        // After the dialog's own slot: the list is in the box.
        QObject::connect(&printers, &PrinterCatalog::queuesListed, &dialog, [&] {
            if (dialog.findChild<QComboBox *>()->count() > kQueues)
                shown = msSince(clock);
            dialog.reject();
        });
        TSelectedPrinter printer;
        dialog.Execute(printer);
        return shown;
    };
    auto lpstat = [] {
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
        if (!p.waitForFinished(30000) || p.readAllStandardOutput().count('\n') < kQueues)
            return -1.0;
        return msSince(clock);
    };
    if (!pairedRounds(setup, openSetup, lpstat)
        || !pairedRounds(defaultAtMany, [&] { return program(byDefault, 1); }, [&] { return best(nullptr, 1); })) {
        std::fprintf(stderr, "a round with %d queues failed\n", kQueues);
        return 1;
    }
    const double perQueue = stats(defaultAtMany.A).Median / stats(defaultAtOne.A).Median;

    std::printf("| measure | median | min | max | target |\n|---|---|---|---|---|\n");
    row("program: 20 copies", twenty.A);
    row("best path: 20 copies", twenty.B);
    ratioRow("20 copies, program / best path per round", twenty.Ratio, 1.05);
    row("program: 1 copy", one.A);
    row("best path: 1 copy", one.B);
    ratioRow("1 copy, program / best path per round", one.Ratio, 1.30);
    row("program: 1 copy to the default printer, 1 queue", defaultAtOne.A);
    row("program: 1 copy to the default printer, 200 queues", defaultAtMany.A);
    std::printf("| 1 copy to the default printer, 200 queues / 1 queue (medians) | %.2f | | | 1.30 %s |\n", perQueue,
                perQueue <= 1.30 ? "met" : "MISSED");
    row("printer setup until its list is shown, 200 queues", setup.A);
    row("`lpstat -e`, 200 queues", setup.B);
    ratioRow("printer setup / `lpstat -e` per round", setup.Ratio, 2.0);
    const qint64 oneFill = oneFillBytes(sheetFor(named, kLpi, kDpi).Page);
    std::printf("| bytes per job / one content stream of the same rectangles with one fill | %lld / %lld = %.2f | | | |\n",
                qint64(document.size()), oneFill, double(document.size()) / double(oneFill));
    std::printf("(%d paired rounds after a warm-up each, alternating which goes first; timed until the scheduler "
                "accepted every document)\n",
                kRounds);
    return 0;
}
