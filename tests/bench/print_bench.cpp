// Printing benchmark, run by print_bench.sh against a private scheduler:
// 20 copies at 200 LPI landscape, 600 DPI, from the start of the print
// command until the scheduler reports every job completed, paired in each
// round with 20 cupsPrintFile2 submissions of the program's own document
// from this process (the spooler's own cost). Also the bytes of a job
// against one content stream of the same rectangles with one fill.
#include "cups_queue.h"
#include "printing/cups_printer_service.h"
#include "grating/line_drawing.h"
#include "grating/print_command.h"
#include "printing/recording_printer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCopies = 20;
constexpr int kRounds = 9;
constexpr TLpiChoice kLpi = TLpiChoice::Lpi200;
constexpr int kDpi = 600;

struct TStats {
    double Median, Min, Max;
};

TStats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// The round's documents: exactly `expected`, each a whole PDF.
bool delivered(const TCupsQueue &cups, int before, int expected, QString *first = nullptr)
{
    const QStringList documents = cups.Documents().mid(before);
    if (documents.size() != expected)
        return false;
    for (const QString &path : documents) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.readAll().endsWith("%%EOF\n"))
            return false;
    }
    if (first)
        *first = documents.first();
    return true;
}

// The same page as one content stream: every rectangle in one path, one fill.
qint64 oneFillBytes(const QPageLayout &layout)
{
    TRecordingPrinter recorder;
    PrintGrating(recorder, kLpi, kDpi, 1);
    std::vector<QRect> rects;
    for (const auto &line : recorder.Documents[0].Lines)
        rects.emplace_back(line.X0, line.Y0, 1, line.Y1 - line.Y0);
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
    QGuiApplication app(argc, argv);
    TCupsQueue cups;
    if (!cups.IsRunning()) {
        std::fprintf(stderr, "no private scheduler: set PRIVATE_CUPSD_DIR and CUPS_SERVER\n");
        return 1;
    }
    QTemporaryDir dir;
    TSelectedPrinter printer;
    printer.Queue = QStringLiteral("grating");
    printer.Orientation = TOrientation::Landscape;

    cups_option_t *options = nullptr;
    int optionCount = cupsAddOption("media", "na_letter_8.5x11in", 0, &options);
    optionCount = cupsAddOption("print-scaling", "none", optionCount, &options);

    auto runProgram = [&](QString *document) {
        const int before = int(cups.Documents().size());
        QElapsedTimer clock;
        clock.start();
        TCupsPrinterService service(printer); // a fresh service: nothing kept from the last round
        PrintGrating(service, kLpi, kDpi, kCopies);
        if (!cups.WaitUntilIdle() || !delivered(cups, before, kCopies, document))
            return -1.0;
        return double(clock.nsecsElapsed()) / 1e6;
    };
    auto runBaseline = [&](const QString &document) {
        const int before = int(cups.Documents().size());
        const QByteArray path = QFile::encodeName(document);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kCopies; ++i) {
            if (cupsPrintFile2(CUPS_HTTP_DEFAULT, "grating", path.constData(), "", optionCount, options) == 0)
                return -1.0;
        }
        if (!cups.WaitUntilIdle() || !delivered(cups, before, kCopies))
            return -1.0;
        return double(clock.nsecsElapsed()) / 1e6;
    };

    // Warm-up, and the program's own document for the baseline to submit.
    QString captured;
    if (runProgram(&captured) < 0)
        return 1;
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    QFile::copy(captured, own);
    if (runBaseline(own) < 0)
        return 1;

    std::vector<double> program, baseline, ratio;
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which goes first, so neither always meets a warmer scheduler.
        double p, b;
        if (round % 2) {
            b = runBaseline(own);
            p = runProgram(nullptr);
        } else {
            p = runProgram(nullptr);
            b = runBaseline(own);
        }
        if (p < 0 || b < 0) {
            std::fprintf(stderr, "round %d did not deliver exactly %d complete documents\n", round + 1, kCopies);
            return 1;
        }
        program.push_back(p);
        baseline.push_back(b);
        ratio.push_back(p / b);
    }
    cupsFreeOptions(optionCount, options);

    const qint64 bytes = QFileInfo(own).size();
    const qint64 oneFill = oneFillBytes(TCupsPrinterService(printer).PageLayout(kDpi));
    const TStats p = stats(program), b = stats(baseline), r = stats(ratio);
    std::printf("| measure | median | min | max |\n|---|---|---|---|\n");
    std::printf("| program: 20 copies, command start to all completed (ms) | %.0f | %.0f | %.0f |\n", p.Median, p.Min, p.Max);
    std::printf("| 20 x cupsPrintFile2 of the same document (ms) | %.0f | %.0f | %.0f |\n", b.Median, b.Min, b.Max);
    std::printf("| ratio program / cupsPrintFile2, per round (target 1.10) | %.2f | %.2f | %.2f |\n", r.Median, r.Min, r.Max);
    std::printf("| bytes per job / one content stream with one fill (target 1.10) | %lld / %lld = %.2f | | |\n",
                bytes, oneFill, double(bytes) / double(oneFill));
    std::printf("(%d paired rounds after a warm-up, each delivering exactly %d complete documents)\n", kRounds, kCopies);
    return 0;
}
