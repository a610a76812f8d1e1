#include "cups_queue.h"
#include "grating/grating_summary.h"
#include "grating/page_layout.h"
#include "grating/print_error.h"
#include "grating/sheet_painter.h"
#include "printing/cups_printer_info.h"
#include "print_now.h"
#include "printing/printer_description.h"
#include "printing/print_document.h"
#include "printing/raster_document.h"
#include "raster_check.h"
#include "sheet_check.h"

#include <cups/cups.h>
#include <cups/raster.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(Paper)
Q_DECLARE_METATYPE(SheetKind)

namespace {

constexpr double kHair = 1e-6;

// Where line 0 belongs on a raster, worked out from its header and the
// description's printable box alone: on the first dot wholly inside the
// box, counted on the page as drawn (turned back from the paper).
QPoint firstWholeDot(const cups_page_header2_t &h, Orientation orientation, LandscapeTurn turn,
                     const QRectF &printable, double paperHeight)
{
    const double dpiX = h.HWResolution[0], dpiY = h.HWResolution[1];
    const bool boxOnly = h.cupsWidth + 1 < std::lround(h.PageSize[0] * dpiX / 72);
    const double left = boxOnly ? 0 : printable.left() * dpiX / 72;
    const double top = boxOnly ? 0 : printable.top() * dpiY / 72;
    const double right = (boxOnly ? printable.width() : printable.right()) * dpiX / 72;
    const double bottom = boxOnly ? printable.height() * dpiY / 72 : printable.bottom() * dpiY / 72;
    (void)paperHeight;
    auto ceilDot = [](double edge) { return int(std::ceil(edge - kHair)); };
    auto lastDotEnd = [](double edge) { return int(std::floor(edge + kHair)); };
    if (orientation == Orientation::Portrait)
        return QPoint(ceilDot(left), ceilDot(top));
    if (turn == LandscapeTurn::Plus90) // page x runs up the paper, page y across it
        return QPoint(int(h.cupsHeight) - lastDotEnd(bottom), ceilDot(left));
    return QPoint(ceilDot(top), int(h.cupsWidth) - lastDotEnd(right));
}

// The program of the description's filter for CUPS raster: the driver.
QString driverProgram(const QString &description)
{
    QFile file(description);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral(R"re(^\*cupsFilter2?:\s*"application/vnd\.cups-raster\s+\d+\s+(\S+)")re"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &text : lines) {
        const auto match = line.match(text);
        if (match.hasMatch()) {
            const QString program = match.captured(1);
            return program.startsWith(QLatin1Char('/')) ? program : QStringLiteral("/usr/lib/cups/filter/") + program;
        }
    }
    return {};
}

// Hands `document` to `queue` as one job of `format`, as the print job does.
int submit(const QString &queue, const QByteArray &document, const char *format, const JobOptions &options)
{
    cups_option_t *list = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &list);
    const QByteArray name = queue.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "raster", count, list);
    cupsFreeOptions(count, list);
    if (job <= 0)
        return 0;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "raster", format, 1) != HTTP_STATUS_CONTINUE)
        return 0;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData(), size_t(document.size())) != HTTP_STATUS_CONTINUE)
        return 0;
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE ? job : 0;
}

// The values a raster's first page holds, for 8-bit colours: a sheet of
// black on no ink has the two ends only, never a grey.
QSet<int> levels(const QString &path)
{
    QSet<int> seen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return seen;
    cups_raster_t *raster = cupsRasterOpen(file.handle(), CUPS_RASTER_READ);
    cups_page_header2_t header;
    if (raster && cupsRasterReadHeader2(raster, &header) && header.cupsBitsPerColor == 8) {
        std::vector<uchar> line(header.cupsBytesPerLine);
        const unsigned rows = header.cupsHeight * (header.cupsColorOrder == CUPS_ORDER_PLANAR ? header.cupsNumColors : 1);
        for (unsigned y = 0; y < rows && cupsRasterReadPixels(raster, line.data(), unsigned(line.size())); ++y) {
            for (uchar value : line)
                seen.insert(value);
        }
    }
    if (raster)
        cupsRasterClose(raster);
    return seen;
}

} // namespace

// The program's own raster for raster drivers (brlaser, splix, ESC/P-R,
// c2esp, hpcups, Gutenprint) and PWG raster for a driverless printer,
// through the private scheduler: what each driver receives is read back
// with libcups, one bit a dot, and the real driver program then takes it.
class TestRasterDocument : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
    }

    // The header each driver reads from the program's raster is, field by
    // field, the one CUPS's own filters give it for the same job today.
    void headerAsTheFiltersMakeIt_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<Orientation>("orientation");
        for (const char *queue : {"br-l2340", "sp-ml1640", "ep-escpr", "kodak-esp5", "hp-lj4000", "gp-lj4000",
                                  "driverless"})
            QTest::addRow("%s", queue) << QString::fromLatin1(queue) << Orientation::Portrait;
        // The filters turn a landscape page onto portrait paper: the header
        // stays the portrait one.
        QTest::addRow("br-minus90 landscape") << "br-minus90" << Orientation::Landscape;
        QTest::addRow("hp-lj4000 landscape") << "hp-lj4000" << Orientation::Landscape;
    }

    void headerAsTheFiltersMakeIt()
    {
        QFETCH(QString, queue);
        QFETCH(Orientation, orientation);
        SelectedPrinter printer;
        printer.queue = queue;
        printer.orientation = orientation;
        CupsPrinterInfo printers;
        const CupsQueueInfo &info = printers.info(queue);
        QVERIFY(!info.deviceOn(Paper::Letter).modes.isEmpty());
        const DeviceMode &mode = info.deviceOn(Paper::Letter).modes.first();
        const DevicePage &device = orientation == Orientation::Portrait ? mode.portrait : mode.landscape;
        const int dpi = device.acrossDpi(orientation);
        // Today's way through the filters: the job's PDF, rasterised by them.
        const PrintRequest request = printer.request(LpiChoice::Lpi100, dpi, 1);
        const QByteArray pdf = renderPdf(sheetFor(printer, LpiChoice::Lpi100, dpi), 1, device.paper);
        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        QVERIFY2(submit(queue, pdf, "application/pdf", jobOptionsFor(info, request)) > 0, cupsLastErrorString());
        QVERIFY(m_cups.waitUntilIdle());
        const QStringList documents = m_cups.documents(QStringLiteral("ras")).mid(before);
        QCOMPARE(documents.size(), 1);
        QString error;
        const DeviceRaster filtered = readCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const bool pwg = queue == QLatin1String("driverless");
        const RasterJobDocument made = makeRasterJobDocument(info.deviceOn(Paper::Letter).input, mode, orientation,
                                                             dpi, [](QPainter &) {});
        const QByteArray &document = made.data;
        QVERIFY2(!document.isEmpty(), qPrintable(made.problem));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("ours.ras")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(document) == document.size());
        file.close();
        const DeviceRaster ours = readCupsRaster(file.fileName(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const cups_page_header2_t &a = ours.pageHeader, &b = filtered.pageHeader;
        QStringList differing;
#define GRATING_COMPARE(field)                                                                                      \
    if (std::memcmp(&a.field, &b.field, sizeof a.field) != 0)                                                       \
        differing << QStringLiteral(#field);
        // PWG raster names its paper the PWG way, where the filters keep
        // the description's name.
        if (!pwg)
            GRATING_COMPARE(cupsPageSizeName)
        GRATING_COMPARE(ImagingBoundingBox) GRATING_COMPARE(Margins) GRATING_COMPARE(cupsImagingBBox)
        GRATING_COMPARE(cupsInteger) GRATING_COMPARE(cupsPageSize) GRATING_COMPARE(MediaPosition)
        GRATING_COMPARE(NumCopies)
        GRATING_COMPARE(MediaClass) GRATING_COMPARE(MediaColor) GRATING_COMPARE(MediaType) GRATING_COMPARE(OutputType)
        GRATING_COMPARE(AdvanceDistance) GRATING_COMPARE(AdvanceMedia) GRATING_COMPARE(Collate)
        GRATING_COMPARE(CutMedia) GRATING_COMPARE(Duplex) GRATING_COMPARE(HWResolution) GRATING_COMPARE(InsertSheet)
        GRATING_COMPARE(Jog) GRATING_COMPARE(LeadingEdge) GRATING_COMPARE(ManualFeed) GRATING_COMPARE(MediaWeight)
        GRATING_COMPARE(MirrorPrint) GRATING_COMPARE(NegativePrint) GRATING_COMPARE(Orientation)
        GRATING_COMPARE(OutputFaceUp) GRATING_COMPARE(PageSize) GRATING_COMPARE(Separations) GRATING_COMPARE(TraySwitch)
        GRATING_COMPARE(Tumble) GRATING_COMPARE(cupsWidth) GRATING_COMPARE(cupsHeight) GRATING_COMPARE(cupsMediaType)
        GRATING_COMPARE(cupsBitsPerColor) GRATING_COMPARE(cupsBitsPerPixel) GRATING_COMPARE(cupsBytesPerLine)
        GRATING_COMPARE(cupsColorOrder) GRATING_COMPARE(cupsColorSpace) GRATING_COMPARE(cupsCompression)
        GRATING_COMPARE(cupsRowCount) GRATING_COMPARE(cupsRowFeed) GRATING_COMPARE(cupsRowStep)
        GRATING_COMPARE(cupsNumColors) GRATING_COMPARE(cupsBorderlessScalingFactor) GRATING_COMPARE(cupsReal)
        GRATING_COMPARE(cupsString) GRATING_COMPARE(cupsMarkerType) GRATING_COMPARE(cupsRenderingIntent)
#undef GRATING_COMPARE
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char(' '))));
    }

    // A raster driver whose colour space has no black the program writes
    // (CIE Lab) gets no raster, and a reason that names the space.
    void rasterThatCannotBeWritten()
    {
        CupsPrinterInfo printers;
        const CupsQueueInfo &info = printers.info(QStringLiteral("raster-lab"));
        const DeviceModes &modes = info.deviceOn(Paper::Letter);
        QVERIFY(!modes.modes.isEmpty());
        QCOMPARE(modes.input, DriverInput::CupsRaster);
        int painted = 0;
        const RasterJobDocument document = makeRasterJobDocument(modes.input, modes.modes.first(),
                                                                 Orientation::Portrait, 600,
                                                                 [&](QPainter &) { ++painted; });
        QVERIFY(document.data.isEmpty());
        QCOMPARE(painted, 0);
        QCOMPARE(document.problem, QStringLiteral("colour space 16 has no black this program can write"));
    }

    // A print job to a raster driver carries the program's raster, made
    // once: every copy the same bytes in libcups's compressed stream, which
    // no filter writes, and its lines exact.
    void jobCarriesTheProgramsRaster()
    {
        SelectedPrinter printer;
        printer.queue = QStringLiteral("br-l2340");
        printer.orientation = Orientation::Landscape;
        printer.paper = Paper::A4;
        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        printNow(printer, LpiChoice::Lpi150, 600, 2);
        QVERIFY(m_cups.waitUntilIdle());
        const QStringList documents = m_cups.documents(QStringLiteral("*")).mid(before);
        QCOMPARE(documents.size(), 2);
        QFile first(documents[0]), second(documents[1]);
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        QCOMPARE(second.readAll(), bytes);
        QVERIFY2(bytes.startsWith("2SaR") || bytes.startsWith("RaS2"), bytes.left(4).constData());

        QString error;
        const DeviceRaster received = readCupsRaster(documents[0], &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        CupsPrinterInfo printers;
        const DeviceMode *mode = printers.info(printer.queue).deviceOn(Paper::A4).find(600, Orientation::Landscape);
        QVERIFY(mode);
        const DevicePage &device = mode->landscape;
        const QPoint origin = firstWholeDot(received.pageHeader, Orientation::Landscape, device.turn, device.printable,
                                            device.paper.height());
        const ExpectedRuling expected{makeRulingPlan(LpiChoice::Lpi150, 600, Orientation::Landscape, Paper::A4),
                                       origin.x(), origin.y()};
        const QString mismatch = checkRuling(received.dots.turnedBackToLandscape(), expected);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Where the raster cannot be written, the job is refused with the
    // reason before anything is sent.
    void jobToARasterThatCannotBeWrittenIsRefused()
    {
        SelectedPrinter printer;
        printer.queue = QStringLiteral("raster-lab");
        QString message;
        try {
            printNow(printer, LpiChoice::Lpi100, 600, 1);
        } catch (const PrintError &e) {
            message = QString::fromStdString(e.what());
        }
        QVERIFY2(message.contains(QStringLiteral("colour space 16")), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("Nothing was printed")));
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "raster-lab", 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(count, jobs);
        QCOMPARE(count, 0);
    }

    void driverGetsTheSheetsDots_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<SheetKind>("sheet");
        QTest::addColumn<QSize>("deviceDpi"); // what the driver gets; empty: Print asks first
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        const auto letter = Paper::Letter, A4 = Paper::A4;
        const auto G = SheetKind::Grating;
        const auto l100 = LpiChoice::Lpi100, l150 = LpiChoice::Lpi150, l200 = LpiChoice::Lpi200;
        // 1-bit K, the raster of the whole sheet.
        QTest::addRow("brlaser 600 Letter") << "br-l2340" << letter << P << 600 << l100 << G << QSize(600, 600);
        QTest::addRow("brlaser 1200 A4 landscape") << "br-l2340" << A4 << L << 1200 << l200 << G << QSize(1200, 1200);
        QTest::addRow("brlaser Minus90 600 landscape") << "br-minus90" << letter << L << 600 << l150 << G
                                                       << QSize(600, 600);
        // Not square: 1200 across portrait lines, only 600 across landscape ones.
        QTest::addRow("splix 1200 x 600 portrait") << "sp-ml1640" << A4 << P << 1200 << l200 << G << QSize(1200, 600);
        QTest::addRow("splix 1200 landscape asks") << "sp-ml1640" << letter << L << 1200 << l200 << G << QSize();
        // 8-bit W; A4 is 595.2 x 841.8 pt.
        QTest::addRow("ESC/P-R 360 A4") << "ep-escpr" << A4 << P << 360 << l100 << G << QSize(360, 360);
        QTest::addRow("ESC/P-R 360 A4 landscape") << "ep-escpr" << A4 << L << 360 << l150 << G << QSize(360, 360);
        // 8-bit RGB, the mode whose colour profile greys black through the
        // filters; landscape lines lie across its 1200.
        QTest::addRow("c2esp 600 x 1200") << "kodak-esp5" << letter << P << 600 << l200 << G << QSize(600, 1200);
        QTest::addRow("c2esp 1200 landscape") << "kodak-esp5" << A4 << L << 1200 << l200 << G << QSize(600, 1200);
        // A raster of the printable box only; A4 595.44 x 841.68 pt.
        QTest::addRow("hpcups 600 A4 landscape") << "hp-lj4000" << A4 << L << 600 << l100 << G << QSize(600, 600);
        QTest::addRow("hpcups 300 Letter") << "hp-lj5200" << letter << P << 300 << l150 << G << QSize(300, 300);
        // 8-bit K; the finest mode of the table (2880 x 2880 was checked the
        // same way once, at 26 s a run; too slow for every run).
        QTest::addRow("gutenprint 600 A4") << "gp-lj4000" << A4 << P << 600 << l200 << G << QSize(600, 600);
        QTest::addRow("gutenprint 1440 landscape") << "gp-r1800" << letter << L << 1440 << l200 << G
                                                  << QSize(1440, 1440);
        // PWG raster, whole sheet, A4 595.28 x 841.89 pt.
        QTest::addRow("driverless 600") << "driverless" << letter << P << 600 << l200 << G << QSize(600, 600);
        QTest::addRow("driverless 300 A4 landscape") << "driverless" << A4 << L << 300 << l100 << G << QSize(300, 300);
        QTest::addRow("driverless 1200 asks") << "driverless" << A4 << P << 1200 << l100 << G << QSize();
        // Apple raster, 8-bit grey; its draft mode is 600 x 300.
        QTest::addRow("driverless Apple raster 600 landscape") << "driverless-urf" << letter << L << 600 << l150 << G
                                                               << QSize(600, 600);
        // Labels rasterised at the device's resolution, rulers, three strips.
        QTest::addRow("test sheet, brlaser 600 A4 landscape") << "br-l2340" << A4 << L << 600 << l100
                                                              << SheetKind::TestSheet << QSize(600, 600);
    }

    void driverGetsTheSheetsDots()
    {
        QFETCH(QString, queue);
        QFETCH(Paper, paper);
        QFETCH(Orientation, orientation);
        QFETCH(int, dpi);
        QFETCH(LpiChoice, lpi);
        QFETCH(SheetKind, sheet);
        QFETCH(QSize, deviceDpi);

        CupsPrinterInfo printers;
        const CupsQueueInfo &info = printers.info(queue);
        const DeviceModes &modes = info.deviceOn(paper);
        QVERIFY2(!modes.modes.isEmpty(), "no device page computed for the queue");
        const DriverInput input = queue == QLatin1String("driverless") ? DriverInput::PwgRaster
            : queue == QLatin1String("driverless-urf")                   ? DriverInput::AppleRaster
                                                                        : DriverInput::CupsRaster;
        const bool pwg = input != DriverInput::CupsRaster;
        QCOMPARE(modes.input, input);
        const DeviceMode *mode = modes.find(dpi, orientation);
        const ResolutionMismatch question = checkPrinterResolution(lpi, dpi, info.resolution, orientation);
        if (deviceDpi.isEmpty()) {
            // The question comes first, with the printer's true numbers.
            QVERIFY2(!mode, "a mode was found");
            QVERIFY2(question.applies, "printed without asking");
            QVERIFY2(question.printerDpi > 0 && question.printerDpi != dpi, qPrintable(question.effect));
            return;
        }
        QVERIFY2(mode, "no mode gives the resolution");
        QVERIFY2(!question.applies, qPrintable(question.effect));
        const DevicePage &device = orientation == Orientation::Portrait ? mode->portrait : mode->landscape;
        const QByteArray &described = orientation == Orientation::Portrait ? mode->portraitHeader : mode->landscapeHeader;
        QCOMPARE(described.size(), qsizetype(sizeof(cups_page_header2_t)));
        cups_page_header2_t header;
        std::memcpy(&header, described.constData(), sizeof header);
        if (pwg)
            QVERIFY(pwgHeader(cups_page_header2_t(header), &header));

        // The sheet as the print job lays it out, painted by the one painter.
        const RulingPlan plan = makeRulingPlan(lpi, dpi, orientation, paper);
        const Sheet laidOut = sheet == SheetKind::Grating
            ? gratingSheet(plan, dpi)
            : testSheet(dpi, orientation, paper, gratingPageLayout(device, orientation).paintRectPixels(dpi).size());
        const RasterJobDocument document = makeRasterJobDocument(
            modes.input, *mode, orientation, dpi, [&](QPainter &painter) { paintSheet(painter, laidOut); });
        QVERIFY2(!document.data.isEmpty(), qPrintable(document.problem));

        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        JobOptions options = pinnedJobOptions(orientation, device.turn, paper) + mode->choices;
        QVERIFY2(submit(queue, document.data, document.format.constData(), options) > 0, cupsLastErrorString());
        QVERIFY(m_cups.waitUntilIdle());
        const QStringList documents = m_cups.documents(QStringLiteral("ras")).mid(before);
        QCOMPARE(documents.size(), 1);
        QString error;
        const DeviceRaster received = readCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(received.pages, 1);
        // The header the driver reads is the one its description makes.
        const cups_page_header2_t &got = received.pageHeader;
        QCOMPARE(QSize(int(got.HWResolution[0]), int(got.HWResolution[1])), deviceDpi);
        QCOMPARE(got.cupsWidth, header.cupsWidth);
        QCOMPARE(got.cupsHeight, header.cupsHeight);
        QCOMPARE(got.cupsColorSpace, header.cupsColorSpace);
        QCOMPARE(got.cupsBitsPerColor, header.cupsBitsPerColor);
        QCOMPARE(got.cupsColorOrder, header.cupsColorOrder);
        QCOMPARE(got.PageSize[0], header.PageSize[0]);
        QCOMPARE(got.PageSize[1], header.PageSize[1]);

        // Black as its colour space's black, never greyed (as a colour
        // profile on the way to the Kodak's 600 x 1200 mode greys it).
        if (got.cupsBitsPerColor == 8)
            QCOMPARE(levels(documents.first()), (QSet<int>{0, 255}));

        // Every line one device dot, the exact step, line 0 on the first
        // whole dot inside the printable area.
        const DotRaster page = orientation == Orientation::Portrait ? received.dots
            : device.turn == LandscapeTurn::Plus90                 ? received.dots.turnedBackToLandscape()
                                                                    : received.dots.turnedBackFromMinus90();
        const QPoint origin = firstWholeDot(got, orientation, device.turn, device.printable, device.paper.height());
        if (sheet == SheetKind::Grating) {
            ExpectedRuling expected{plan, origin.x(), origin.y()};
            // The lines' length is drawn at the resolution across them.
            expected.plan.lineLength = int(int64_t(plan.lineLength) * device.alongDpi(orientation) / dpi);
            const QString mismatch = checkRuling(page, expected);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        } else {
            const QString mismatch = checkTestSheet(page, laidOut, origin.x(), origin.y());
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }

        // The driver itself takes it: it reads the header and prints.
        if (pwg)
            return;
        const QString description = m_cups.dir() + QLatin1Char('/') + queue + QStringLiteral(".driver.ppd");
        const QString program = driverProgram(description);
        QVERIFY2(!program.isEmpty(), qPrintable(description));
        QProcess driver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PPD"), description);
        environment.insert(QStringLiteral("CONTENT_TYPE"), QStringLiteral("application/vnd.cups-raster"));
        environment.insert(QStringLiteral("PRINTER"), queue);
        environment.insert(QStringLiteral("DEVICE_URI"), QStringLiteral("file:/dev/null"));
        environment.insert(QStringLiteral("CUPS_SERVERBIN"), QStringLiteral("/usr/lib/cups"));
        environment.insert(QStringLiteral("CUPS_DATADIR"), QStringLiteral("/usr/share/cups"));
        driver.setProcessEnvironment(environment);
        QString jobOptions;
        for (const auto &[name, value] : options)
            jobOptions += QString::fromUtf8(name + '=' + value + ' ');
        // Filters are run with the queue's name as their program name, and
        // some ask the scheduler for the queue's description by it.
        driver.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" \"$@\""), queue, program, QStringLiteral("1"),
                      QStringLiteral("user"), QStringLiteral("raster"), QStringLiteral("1"), jobOptions.trimmed(),
                      documents.first()});
        QVERIFY(driver.waitForStarted());
        driver.closeWriteChannel();
        QVERIFY(driver.waitForFinished(60000));
        const QByteArray printed = driver.readAllStandardOutput();
        const QString said = QString::fromLocal8Bit(driver.readAllStandardError()).right(600);
        QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0, qPrintable(said));
        QVERIFY2(printed.size() > 100, qPrintable(said));
    }
};

QTEST_MAIN(TestRasterDocument)
#include "test_raster_document.moc"
