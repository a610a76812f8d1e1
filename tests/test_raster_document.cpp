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

Q_DECLARE_METATYPE(TLpiChoice)
Q_DECLARE_METATYPE(TOrientation)
Q_DECLARE_METATYPE(TPaper)
Q_DECLARE_METATYPE(TSheetKind)

namespace {

constexpr double kHair = 1e-6;

// Where line 0 belongs on a raster, worked out from its header and the
// description's printable box alone: on the first dot wholly inside the
// box, counted on the page as drawn (turned back from the paper).
QPoint firstWholeDot(const cups_page_header2_t &h, TOrientation orientation, TLandscapeTurn turn,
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
    if (orientation == TOrientation::Portrait)
        return QPoint(ceilDot(left), ceilDot(top));
    if (turn == TLandscapeTurn::Plus90) // page x runs up the paper, page y across it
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
int submit(const QString &queue, const QByteArray &document, const char *format, const TJobOptions &options)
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

    TCupsQueue m_cups;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
    }

    // The header each driver reads from the program's raster is, field by
    // field, the one CUPS's own filters give it for the same job today.
    void headerAsTheFiltersMakeIt_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<TOrientation>("orientation");
        for (const char *queue : {"br-l2340", "sp-ml1640", "ep-escpr", "kodak-esp5", "hp-lj4000", "gp-lj4000",
                                  "driverless"})
            QTest::addRow("%s", queue) << QString::fromLatin1(queue) << TOrientation::Portrait;
        // The filters turn a landscape page onto portrait paper: the header
        // stays the portrait one.
        QTest::addRow("br-minus90 landscape") << "br-minus90" << TOrientation::Landscape;
        QTest::addRow("hp-lj4000 landscape") << "hp-lj4000" << TOrientation::Landscape;
    }

    void headerAsTheFiltersMakeIt()
    {
        QFETCH(QString, queue);
        QFETCH(TOrientation, orientation);
        TSelectedPrinter printer;
        printer.Queue = queue;
        printer.Orientation = orientation;
        TCupsPrinterInfo printers;
        const TCupsQueueInfo &info = printers.Info(queue);
        QVERIFY(!info.DeviceOn(TPaper::Letter).Modes.isEmpty());
        const TDeviceMode &mode = info.DeviceOn(TPaper::Letter).Modes.first();
        const TDevicePage &device = orientation == TOrientation::Portrait ? mode.Portrait : mode.Landscape;
        const int dpi = device.AcrossDpi(orientation);
        // Today's way through the filters: the job's PDF, rasterised by them.
        const PrintRequest request = printer.request(TLpiChoice::Lpi100, dpi, 1);
        const QByteArray pdf = renderPdf(sheetFor(printer, TLpiChoice::Lpi100, dpi), 1, device.Paper);
        const int before = int(m_cups.Documents(QStringLiteral("*")).size());
        QVERIFY2(submit(queue, pdf, "application/pdf", jobOptionsFor(info, request)) > 0, cupsLastErrorString());
        QVERIFY(m_cups.WaitUntilIdle());
        const QStringList documents = m_cups.Documents(QStringLiteral("ras")).mid(before);
        QCOMPARE(documents.size(), 1);
        QString error;
        const TDeviceRaster filtered = ReadCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const bool pwg = queue == QLatin1String("driverless");
        const RasterJobDocument made = makeRasterJobDocument(info.DeviceOn(TPaper::Letter).Input, mode, orientation,
                                                             dpi, [](QPainter &) {});
        const QByteArray &document = made.data;
        QVERIFY2(!document.isEmpty(), qPrintable(made.problem));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("ours.ras")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(document) == document.size());
        file.close();
        const TDeviceRaster ours = ReadCupsRaster(file.fileName(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const cups_page_header2_t &a = ours.Header, &b = filtered.Header;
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
        TCupsPrinterInfo printers;
        const TCupsQueueInfo &info = printers.Info(QStringLiteral("raster-lab"));
        const TDeviceModes &modes = info.DeviceOn(TPaper::Letter);
        QVERIFY(!modes.Modes.isEmpty());
        QCOMPARE(modes.Input, TDriverInput::CupsRaster);
        int painted = 0;
        const RasterJobDocument document = makeRasterJobDocument(modes.Input, modes.Modes.first(),
                                                                 TOrientation::Portrait, 600,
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
        TSelectedPrinter printer;
        printer.Queue = QStringLiteral("br-l2340");
        printer.Orientation = TOrientation::Landscape;
        printer.Paper = TPaper::A4;
        const int before = int(m_cups.Documents(QStringLiteral("*")).size());
        printNow(printer, TLpiChoice::Lpi150, 600, 2);
        QVERIFY(m_cups.WaitUntilIdle());
        const QStringList documents = m_cups.Documents(QStringLiteral("*")).mid(before);
        QCOMPARE(documents.size(), 2);
        QFile first(documents[0]), second(documents[1]);
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        QCOMPARE(second.readAll(), bytes);
        QVERIFY2(bytes.startsWith("2SaR") || bytes.startsWith("RaS2"), bytes.left(4).constData());

        QString error;
        const TDeviceRaster received = ReadCupsRaster(documents[0], &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        TCupsPrinterInfo printers;
        const TDeviceMode *mode = printers.Info(printer.Queue).DeviceOn(TPaper::A4).Find(600, TOrientation::Landscape);
        QVERIFY(mode);
        const TDevicePage &device = mode->Landscape;
        const QPoint origin = firstWholeDot(received.Header, TOrientation::Landscape, device.Turn, device.Printable,
                                            device.Paper.height());
        const TExpectedRuling expected{MakeRulingPlan(TLpiChoice::Lpi150, 600, TOrientation::Landscape, TPaper::A4),
                                       origin.x(), origin.y()};
        const QString mismatch = CheckRuling(received.Dots.TurnedBackToLandscape(), expected);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Where the raster cannot be written, the job is refused with the
    // reason before anything is sent.
    void jobToARasterThatCannotBeWrittenIsRefused()
    {
        TSelectedPrinter printer;
        printer.Queue = QStringLiteral("raster-lab");
        QString message;
        try {
            printNow(printer, TLpiChoice::Lpi100, 600, 1);
        } catch (const EPrintError &e) {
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
        QTest::addColumn<TPaper>("paper");
        QTest::addColumn<TOrientation>("orientation");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<TSheetKind>("sheet");
        QTest::addColumn<QSize>("deviceDpi"); // what the driver gets; empty: Print asks first
        const auto P = TOrientation::Portrait, L = TOrientation::Landscape;
        const auto Letter = TPaper::Letter, A4 = TPaper::A4;
        const auto G = TSheetKind::Grating;
        const auto l100 = TLpiChoice::Lpi100, l150 = TLpiChoice::Lpi150, l200 = TLpiChoice::Lpi200;
        // 1-bit K, the raster of the whole sheet.
        QTest::addRow("brlaser 600 Letter") << "br-l2340" << Letter << P << 600 << l100 << G << QSize(600, 600);
        QTest::addRow("brlaser 1200 A4 landscape") << "br-l2340" << A4 << L << 1200 << l200 << G << QSize(1200, 1200);
        QTest::addRow("brlaser Minus90 600 landscape") << "br-minus90" << Letter << L << 600 << l150 << G
                                                       << QSize(600, 600);
        // Not square: 1200 across portrait lines, only 600 across landscape ones.
        QTest::addRow("splix 1200 x 600 portrait") << "sp-ml1640" << A4 << P << 1200 << l200 << G << QSize(1200, 600);
        QTest::addRow("splix 1200 landscape asks") << "sp-ml1640" << Letter << L << 1200 << l200 << G << QSize();
        // 8-bit W; A4 is 595.2 x 841.8 pt.
        QTest::addRow("ESC/P-R 360 A4") << "ep-escpr" << A4 << P << 360 << l100 << G << QSize(360, 360);
        QTest::addRow("ESC/P-R 360 A4 landscape") << "ep-escpr" << A4 << L << 360 << l150 << G << QSize(360, 360);
        // 8-bit RGB, the mode whose colour profile greys black through the
        // filters; landscape lines lie across its 1200.
        QTest::addRow("c2esp 600 x 1200") << "kodak-esp5" << Letter << P << 600 << l200 << G << QSize(600, 1200);
        QTest::addRow("c2esp 1200 landscape") << "kodak-esp5" << A4 << L << 1200 << l200 << G << QSize(600, 1200);
        // A raster of the printable box only; A4 595.44 x 841.68 pt.
        QTest::addRow("hpcups 600 A4 landscape") << "hp-lj4000" << A4 << L << 600 << l100 << G << QSize(600, 600);
        QTest::addRow("hpcups 300 Letter") << "hp-lj5200" << Letter << P << 300 << l150 << G << QSize(300, 300);
        // 8-bit K; the finest mode of the table (2880 x 2880 was checked the
        // same way once, at 26 s a run; too slow for every run).
        QTest::addRow("gutenprint 600 A4") << "gp-lj4000" << A4 << P << 600 << l200 << G << QSize(600, 600);
        QTest::addRow("gutenprint 1440 landscape") << "gp-r1800" << Letter << L << 1440 << l200 << G
                                                  << QSize(1440, 1440);
        // PWG raster, whole sheet, A4 595.28 x 841.89 pt.
        QTest::addRow("driverless 600") << "driverless" << Letter << P << 600 << l200 << G << QSize(600, 600);
        QTest::addRow("driverless 300 A4 landscape") << "driverless" << A4 << L << 300 << l100 << G << QSize(300, 300);
        QTest::addRow("driverless 1200 asks") << "driverless" << A4 << P << 1200 << l100 << G << QSize();
        // Apple raster, 8-bit grey; its draft mode is 600 x 300.
        QTest::addRow("driverless Apple raster 600 landscape") << "driverless-urf" << Letter << L << 600 << l150 << G
                                                               << QSize(600, 600);
        // Labels rasterised at the device's resolution, rulers, three strips.
        QTest::addRow("test sheet, brlaser 600 A4 landscape") << "br-l2340" << A4 << L << 600 << l100
                                                              << TSheetKind::TestSheet << QSize(600, 600);
    }

    void driverGetsTheSheetsDots()
    {
        QFETCH(QString, queue);
        QFETCH(TPaper, paper);
        QFETCH(TOrientation, orientation);
        QFETCH(int, dpi);
        QFETCH(TLpiChoice, lpi);
        QFETCH(TSheetKind, sheet);
        QFETCH(QSize, deviceDpi);

        TCupsPrinterInfo printers;
        const TCupsQueueInfo &info = printers.Info(queue);
        const TDeviceModes &modes = info.DeviceOn(paper);
        QVERIFY2(!modes.Modes.isEmpty(), "no device page computed for the queue");
        const TDriverInput input = queue == QLatin1String("driverless") ? TDriverInput::PwgRaster
            : queue == QLatin1String("driverless-urf")                   ? TDriverInput::AppleRaster
                                                                        : TDriverInput::CupsRaster;
        const bool pwg = input != TDriverInput::CupsRaster;
        QCOMPARE(modes.Input, input);
        const TDeviceMode *mode = modes.Find(dpi, orientation);
        const TResolutionMismatch question = CheckPrinterResolution(lpi, dpi, info.Resolution, orientation);
        if (deviceDpi.isEmpty()) {
            // The question comes first, with the printer's true numbers.
            QVERIFY2(!mode, "a mode was found");
            QVERIFY2(question.Applies, "printed without asking");
            QVERIFY2(question.PrinterDpi > 0 && question.PrinterDpi != dpi, qPrintable(question.Effect));
            return;
        }
        QVERIFY2(mode, "no mode gives the resolution");
        QVERIFY2(!question.Applies, qPrintable(question.Effect));
        const TDevicePage &device = orientation == TOrientation::Portrait ? mode->Portrait : mode->Landscape;
        const QByteArray &described = orientation == TOrientation::Portrait ? mode->PortraitHeader : mode->LandscapeHeader;
        QCOMPARE(described.size(), qsizetype(sizeof(cups_page_header2_t)));
        cups_page_header2_t header;
        std::memcpy(&header, described.constData(), sizeof header);
        if (pwg)
            QVERIFY(pwgHeader(cups_page_header2_t(header), &header));

        // The sheet as the print job lays it out, painted by the one painter.
        const TRulingPlan plan = MakeRulingPlan(lpi, dpi, orientation, paper);
        const TSheet laidOut = sheet == TSheetKind::Grating
            ? GratingSheet(plan, dpi)
            : TestSheet(dpi, orientation, paper, GratingPageLayout(device, orientation).paintRectPixels(dpi).size());
        const RasterJobDocument document = makeRasterJobDocument(
            modes.Input, *mode, orientation, dpi, [&](QPainter &painter) { paintSheet(painter, laidOut); });
        QVERIFY2(!document.data.isEmpty(), qPrintable(document.problem));

        const int before = int(m_cups.Documents(QStringLiteral("*")).size());
        TJobOptions options = PinnedJobOptions(orientation, device.Turn, paper) + mode->Choices;
        QVERIFY2(submit(queue, document.data, document.format.constData(), options) > 0, cupsLastErrorString());
        QVERIFY(m_cups.WaitUntilIdle());
        const QStringList documents = m_cups.Documents(QStringLiteral("ras")).mid(before);
        QCOMPARE(documents.size(), 1);
        QString error;
        const TDeviceRaster received = ReadCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(received.Pages, 1);
        // The header the driver reads is the one its description makes.
        const cups_page_header2_t &got = received.Header;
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
        const TDotRaster page = orientation == TOrientation::Portrait ? received.Dots
            : device.Turn == TLandscapeTurn::Plus90                 ? received.Dots.TurnedBackToLandscape()
                                                                    : received.Dots.TurnedBackFromMinus90();
        const QPoint origin = firstWholeDot(got, orientation, device.Turn, device.Printable, device.Paper.height());
        if (sheet == TSheetKind::Grating) {
            TExpectedRuling expected{plan, origin.x(), origin.y()};
            // The lines' length is drawn at the resolution across them.
            expected.Plan.LineLength = int(int64_t(plan.LineLength) * device.AlongDpi(orientation) / dpi);
            const QString mismatch = CheckRuling(page, expected);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        } else {
            const QString mismatch = CheckTestSheet(page, laidOut, origin.x(), origin.y());
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }

        // The driver itself takes it: it reads the header and prints.
        if (pwg)
            return;
        const QString description = m_cups.Dir() + QLatin1Char('/') + queue + QStringLiteral(".driver.ppd");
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
