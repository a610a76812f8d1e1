// Printing benchmark of the window, run by print_bench.sh against a
// private scheduler of its own. A click on the window's Print (the window
// kept from round to round, as a person clicks it again) is paired in each
// round with the best libcups can do from one process with the program's
// own document: one connection, the queue looked up and described once,
// then Create-Job and Send-Document per copy. Both are timed until the
// scheduler logged that it had the last whole document; the rounds
// alternate which goes first, and each waits for an idle scheduler outside
// its time. Then with 200 queues: printer setup until its list is shown,
// paired with `lpstat -e`.
#include "app/main_window.h"
#include "app/printer_setup_dialog.h"
#include "controls/validating_edit.h"
#include "controls/spin_edit.h"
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
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QDateTime>
#include <QTimeZone>
#include <QRadioButton>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <time.h>

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 21;
constexpr LpiChoice kLpi = LpiChoice::Lpi200;
constexpr int kDpi = 600;
constexpr int kQueues = 200;

// What a box the program showed said (a print that failed, a question):
// nobody is there to answer it, so the watchdog in main() closes it, and
// the round that was waiting stops and fails with these words.
QString g_boxText;

struct Stats {
    double median, min, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The wall clock, which the scheduler's log is written in, in milliseconds.
double wallMs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// When the scheduler had each document that came after `offset` of its
// log ("File of type ... queued", logged with microseconds), once it has
// logged `wanted` of them; empty when it does not within a minute.
std::vector<double> acceptedSince(const QString &log, qint64 offset, int wanted)
{
    for (int attempt = 0; attempt < 6000; ++attempt) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        file.seek(offset);
        std::vector<double> times;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.contains("] File of type "))
                continue;
            // [25/Dec/2026:15:59:42.757673 +0000]
            const int open = line.indexOf('[');
            QDateTime at = QDateTime::fromString(QString::fromLatin1(line.mid(open + 1, 20)),
                                                 QStringLiteral("dd/MMM/yyyy:HH:mm:ss"));
            const QByteArray zone = line.mid(open + 29, 5);
            at.setTimeZone(QTimeZone((zone[0] == '-' ? -1 : 1)
                                                            * (zone.mid(1, 2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60)));
            times.push_back(double(at.toSecsSinceEpoch()) * 1e3 + line.mid(open + 22, 6).toDouble() / 1e3);
        }
        if (int(times.size()) >= wanted)
            return times;
        if (!g_boxText.isEmpty())
            return {};
        QTest::qWait(10);
    }
    return {};
}

struct Pair {
    std::vector<double> A, B, ratio;
};

// Paired rounds of `a` and `b`, alternating which goes first; each returns
// its time in milliseconds, or a negative number when it failed.
bool pairedRounds(Pair &pair, const std::function<double()> &a, const std::function<double()> &b)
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
        if (x < 0 || y < 0 || !g_boxText.isEmpty())
            return false;
        pair.A.push_back(x);
        pair.B.push_back(y);
        pair.ratio.push_back(x / y);
    }
    return true;
}

void row(const char *measure, const std::vector<double> &v, const char *unit = "ms")
{
    const Stats s = stats(v);
    std::printf("| %s | %.1f %s | %.1f | %.1f | |\n", measure, s.median, unit, s.min, s.max);
}

void ratioRow(const char *measure, const std::vector<double> &v, double target)
{
    const Stats s = stats(v);
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f %s |\n", measure, s.median, s.min, s.max, target,
                s.median <= target ? "met" : "MISSED");
}

// The same page as one content stream: every rectangle in one path, one fill.
qint64 oneFillBytes(const QPageLayout &layout)
{
    RecordingPrinter recorder;
    SelectedPrinter landscape;
    landscape.orientation = Orientation::Landscape;
    runPrintJob(landscape.request(kLpi, kDpi, 1), *recorder.target());
    // Kept: documents() is a copy, and the loop must not read a temporary
    // that is gone.
    const std::vector<RecordingPrinter::Document> documents = recorder.documents();
    if (documents.empty())
        return -1;
    std::vector<QRect> rects;
    for (const auto &line : documents[0].lines)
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
    // The offscreen platform's remarks about every window are noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // Settings of its own: the window restores the printer, file and
    // resolution last chosen, and those of whoever runs the benchmark (a
    // PDF file in a folder long gone, say) must neither steer nor receive
    // its clicks.
    QTemporaryDir config;
    if (!config.isValid()) {
        std::fprintf(stderr, "no folder for the settings\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    // Clicks in a row are separate gestures.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            const QString said = box->windowTitle() + QStringLiteral(": ") + box->text()
                + (box->informativeText().isEmpty() ? QString() : QStringLiteral(" ") + box->informativeText());
            std::fprintf(stderr, "the program asked or reported, and the benchmark closed it: %s\n", qPrintable(said));
            if (g_boxText.isEmpty())
                g_boxText = said;
            box->reject();
        }
    });
    watchdog.start(100);
    CupsQueue cups;
    if (!cups.isRunning()) {
        std::fprintf(stderr, "no private scheduler: set PRIVATE_CUPSD_DIR and CUPS_SERVER\n");
        return 1;
    }
    const QString log = cups.dir() + QStringLiteral("/log/error_log");
    // The raw "grating", the default, and a large real description:
    // Gutenprint's expert one for an Epson Stylus Photo R2880 (some 200 KB,
    // 119 options).
    for (const char *queue : {"raster-gs", "raster-poppler", "postscript", "raster-300"})
        CupsQueue::admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QString::fromLatin1(queue)});
    if (!CupsQueue::admin(QStringLiteral("lpadmin"),
                           {QStringLiteral("-p"), QStringLiteral("epson"), QStringLiteral("-E"), QStringLiteral("-v"),
                            QStringLiteral("capture:%1/out").arg(cups.dir()), QStringLiteral("-m"),
                            QStringLiteral("gutenprint.5.3://escp2-r2880/expert")})) {
        std::fprintf(stderr, "no Gutenprint queue\n");
        return 1;
    }

    auto idle = [&] {
        // Jobs through real filters are not waited for: the documents are in.
        CupsQueue::admin(QStringLiteral("cancel"), {QStringLiteral("-a")});
        return cups.waitUntilIdle();
    };
    // The window as a person uses it: the printer chosen once, then Print
    // clicked round after round.
    struct Window {
        SelectedPrinter printer;
        PrinterCatalog printers;
        std::unique_ptr<MainWindow> form;
    };
    auto window = [](const QString &queue, Orientation orientation, LpiChoice lpi, int dpi, int copies) {
        auto w = std::make_unique<Window>();
        w->printer.queue = queue;
        w->printer.orientation = orientation;
        w->form = std::make_unique<MainWindow>(w->printer, w->printers);
        w->form->showCentred();
        if (!QTest::qWaitForWindowExposed(w->form.get()))
            std::fprintf(stderr, "the window did not show\n");
        w->form->findChild<QRadioButton *>(lpi == LpiChoice::Lpi100 ? "lpi100Rad"
                                           : lpi == LpiChoice::Lpi150 ? "lpi150Rad" : "lpi200Rad")
            ->setChecked(true);
        w->form->findChild<IntegerEdit *>("dpiEdit")->setText(QString::number(dpi));
        w->form->findChild<SpinEdit *>("copySpin")->setValue(copies);
        return w;
    };
    auto click = [&](Window &w, int copies) {
        if (!idle())
            return -1.0;
        const qint64 offset = QFileInfo(log).size();
        const double start = wallMs();
        QTest::mouseClick(w.form->findChild<QToolButton *>("printBtn"), Qt::LeftButton);
        const std::vector<double> times = acceptedSince(log, offset, copies);
        if (int(times.size()) < copies)
            return -1.0;
        for (int wait = 0; wait < 6000 && w.form->isPrinting(); ++wait)
            QTest::qWait(10);
        if (!g_boxText.isEmpty())
            return -1.0;
        return *std::max_element(times.begin(), times.end()) - start;
    };

    // The program's own documents, as the scheduler received them: from
    // the command line, which prints what the window prints, to a stopped
    // queue that keeps them.
    auto capture = [&](const QString &queue, const QStringList &args) {
        QByteArray document;
        if (!idle())
            return document;
        CupsQueue::admin(QStringLiteral("cupsdisable"), {queue});
        QProcess program;
        program.start(QString::fromLocal8Bit(argv[1]), QStringList{QStringLiteral("--print"), QStringLiteral("--printer"), queue} + args);
        if (program.waitForFinished(30000) && program.exitCode() == 0) {
            QDir spool(cups.dir() + QStringLiteral("/spool"));
            const QStringList files = spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
            QFile file(spool.filePath(files.value(files.size() - 1)));
            if (file.open(QIODevice::ReadOnly))
                document = file.readAll();
        }
        CupsQueue::admin(QStringLiteral("cupsenable"), {queue});
        return document;
    };
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    const QByteArray document = capture(QStringLiteral("grating"), {QStringLiteral("--lpi"), QStringLiteral("200"),
                                                                     QStringLiteral("--dpi"), QStringLiteral("600"),
                                                                     QStringLiteral("--landscape")});
    const QByteArray epsonDocument = capture(QStringLiteral("epson"), {QStringLiteral("--lpi"), QStringLiteral("100"),
                                                                        QStringLiteral("--dpi"), QStringLiteral("720")});
    // A PDF, or the raster the program writes itself for a raster driver:
    // the best path sends the same bytes in the same format.
    auto formatOf = [](const QByteArray &doc) -> const char * {
        if (doc.startsWith("%PDF-"))
            return CUPS_FORMAT_PDF;
        if (doc.startsWith("UNIRAST"))
            return "image/urf";
        if (doc.startsWith("RaS2PwgRaster"))
            return "image/pwg-raster";
        if (doc.startsWith("RaS2") || doc.startsWith("RaS3") || doc.startsWith("2SaR") || doc.startsWith("3SaR"))
            return "application/vnd.cups-raster";
        return nullptr;
    };
    if (!formatOf(document) || !formatOf(epsonDocument)) {
        std::fprintf(stderr, "the program's documents were not captured\n");
        return 1;
    }
    auto raw = window(QStringLiteral("grating"), Orientation::Landscape, kLpi, kDpi, 20);
    auto epson = window(QStringLiteral("epson"), Orientation::Portrait, LpiChoice::Lpi100, 720, 1);

    auto best = [&](const char *queue, int copies, const QByteArray &doc, const char *orientation) {
        if (!idle())
            return -1.0;
        const qint64 offset = QFileInfo(log).size();
        const double start = wallMs();
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        cups_dest_t *dest = http ? cupsGetNamedDest(http, queue, nullptr) : nullptr;
        cups_dinfo_t *info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
        cups_option_t *options = nullptr;
        int optionCount = cupsAddOption("media", "na_letter_8.5x11in", 0, &options);
        optionCount = cupsAddOption("print-scaling", "none", optionCount, &options);
        optionCount = cupsAddOption("orientation-requested", orientation, optionCount, &options);
        bool ok = info != nullptr;
        for (int i = 0; ok && i < copies; ++i) {
            int job = 0;
            ok = cupsCreateDestJob(http, dest, info, &job, "", optionCount, options) <= IPP_STATUS_OK_EVENTS_COMPLETE
                && cupsStartDestDocument(http, dest, info, job, nullptr, formatOf(doc), 0, nullptr, 1)
                    == HTTP_STATUS_CONTINUE
                && cupsWriteRequestData(http, doc.constData(), size_t(doc.size())) == HTTP_STATUS_CONTINUE
                && cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        }
        cupsFreeOptions(optionCount, options);
        if (info)
            cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
        if (http)
            httpClose(http);
        const std::vector<double> times = ok ? acceptedSince(log, offset, copies) : std::vector<double>();
        return int(times.size()) >= copies ? *std::max_element(times.begin(), times.end()) - start : -1.0;
    };

    Pair twenty, epsonOne, setup;
    if (!pairedRounds(twenty, [&] { return click(*raw, 20); }, [&] { return best("grating", 20, document, "4"); })
        || !pairedRounds(epsonOne, [&] { return click(*epson, 1); },
                         [&] { return best("epson", 1, epsonDocument, "3"); })) {
        std::fprintf(stderr, "a round did not print%s%s\n", g_boxText.isEmpty() ? "" : ": ",
                     qPrintable(g_boxText));
        return 1;
    }
    raw.reset();
    epson.reset();

    QString out;
    if (!CupsQueue::admin(QStringLiteral("bash"),
                           {QStringLiteral("-c"), QStringLiteral("for i in $(seq -w 2 %1); do lpadmin -p school-$i -E "
                                                                 "-v capture:%2/out -m raw || exit 1; done")
                                                      .arg(kQueues)
                                                      .arg(cups.dir())},
                           &out)) {
        std::fprintf(stderr, "%s\n", qPrintable(out));
        return 1;
    }
    auto openSetup = [&] {
        QElapsedTimer clock;
        clock.start();
        PrinterCatalog printers;
        PrinterSetupDialog dialog(printers);
        double shown = -1;
        // After the dialog's own slot: the list is in the box.
        QObject::connect(&printers, &PrinterCatalog::queuesListed, &dialog, [&] {
            if (dialog.findChild<QComboBox *>()->count() > kQueues)
                shown = msSince(clock);
            dialog.reject();
        });
        SelectedPrinter printer;
        dialog.execute(printer);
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
    if (!pairedRounds(setup, openSetup, lpstat)) {
        std::fprintf(stderr, "a round with %d queues failed\n", kQueues);
        return 1;
    }

    std::printf("| measure | median | min | max | limit |\n|---|---|---|---|---|\n");
    row("window Print, 20 copies, raw queue: click to the last document accepted", twenty.A);
    row("best path: 20 copies", twenty.B);
    ratioRow("window Print, 20 copies / best path per round", twenty.ratio, 1.05);
    row("window Print, 1 copy, Gutenprint expert description (Epson, 119 options)", epsonOne.A);
    row("best path: 1 copy to the same queue", epsonOne.B);
    ratioRow("window Print, 1 copy, Gutenprint expert / best path per round", epsonOne.ratio, 1.2);
    row("printer setup until its list is shown, 200 queues", setup.A);
    row("`lpstat -e`, 200 queues", setup.B);
    ratioRow("printer setup / `lpstat -e` per round", setup.ratio, 2.0);
    SelectedPrinter named;
    named.queue = QStringLiteral("grating");
    named.orientation = Orientation::Landscape;
    const qint64 oneFill = oneFillBytes(sheetFor(named, kLpi, kDpi).page);
    std::printf("| bytes per job / one content stream of the same rectangles with one fill | %lld / %lld = %.2f | | | |\n",
                qint64(document.size()), oneFill, double(document.size()) / double(oneFill));
    std::printf("(%d paired rounds after a warm-up each, alternating which goes first; timed until the scheduler "
                "logged the last document)\n",
                kRounds);
    return 0;
}
