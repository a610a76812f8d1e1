// Times 20 copies at 200 LPI landscape, 600 DPI through the private queue,
// from the start of the print command until the scheduler reports every job
// completed, beside 20 `lp` submissions of a one-page PDF (the spooler's own
// cost). Run by print_bench.sh, which provides the scheduler.
#include "cups_queue.h"
#include "grating/print_command.h"
#include "grating/cups_printer_service.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCopies = 20;
constexpr int kRuns = 5;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
    const QString blank = dir.filePath("blank.pdf");
    {
        QPdfWriter writer(blank);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
    }

    TSelectedPrinter printer;
    printer.Queue = "grating";
    printer.Orientation = TOrientation::Landscape;
    TCupsPrinterService service(printer);

    std::vector<double> program, spooler;
    qint64 bytes = 0;
    int documents = 0;
    for (int run = 0; run < kRuns; ++run) {
        const int before = int(cups.Documents().size());
        QElapsedTimer clock;
        clock.start();
        PrintGrating(service, TLpiChoice::Lpi200, 600, kCopies);
        if (!cups.WaitUntilIdle())
            return 1;
        program.push_back(clock.elapsed());
        const QStringList printed = cups.Documents().mid(before);
        for (const QString &doc : printed)
            bytes += QFileInfo(doc).size();
        documents += int(printed.size());

        clock.restart();
        for (int i = 0; i < kCopies; ++i) {
            if (QProcess::execute("lp", {"-s", "-d", "grating", "-t", "", blank}) != 0)
                return 1;
        }
        if (!cups.WaitUntilIdle())
            return 1;
        spooler.push_back(clock.elapsed());
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double p = median(program), s = median(spooler);
    std::printf("20 copies, 200 LPI landscape, 600 DPI, %d runs\n", kRuns);
    std::printf("  program, command start to all completed: median %.0f ms\n", p);
    std::printf("  lp x 20 of a one-page PDF, same queue:   median %.0f ms\n", s);
    std::printf("  ratio program / lp:                      %.2f\n", p / s);
    std::printf("  bytes per job:                           %lld\n", documents ? bytes / documents : 0LL);
    std::printf("  peak memory of the program:              %ld KiB\n", usage.ru_maxrss);
    return 0;
}
