#include "cups_queue.h"
#include "grating/grating_summary.h"
#include "grating/page_layout.h"
#include "grating/print_error.h"
#include "printing/cups_printer_info.h"
#include "print_now.h"
#include "printing/printer_description.h"
#include "raster_check.h"
#include "sheet_check.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(Paper)
Q_DECLARE_METATYPE(SheetKind)

namespace {

constexpr double kHair = 1e-6;

// A binary PBM (P4) as ghostscript writes it: one bit a dot, set where dark.
DotRaster readPbm(const QByteArray &data, QString *error)
{
    int at = 0;
    auto token = [&]() -> QByteArray {
        for (;;) {
            while (at < data.size() && std::isspace(uchar(data[at])))
                ++at;
            if (at < data.size() && data[at] == '#') {
                while (at < data.size() && data[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        const int from = at;
        while (at < data.size() && !std::isspace(uchar(data[at])))
            ++at;
        return data.mid(from, at - from);
    };
    if (token() != "P4") {
        *error = QStringLiteral("not a PBM bitmap");
        return {};
    }
    const int width = token().toInt(), height = token().toInt();
    ++at; // the one white space before the bits
    const int rowBytes = (width + 7) / 8;
    if (width <= 0 || height <= 0 || data.size() - at < qsizetype(rowBytes) * height) {
        *error = QStringLiteral("a PBM bitmap cut short");
        return {};
    }
    DotRaster dots(width, height);
    for (int y = 0; y < height; ++y) {
        const uchar *row = reinterpret_cast<const uchar *>(data.constData()) + at + qsizetype(y) * rowBytes;
        for (int b = 0; b < rowBytes; ++b) {
            if (!row[b])
                continue;
            for (int bit = 0; bit < 8 && b * 8 + bit < width; ++bit) {
                if (row[b] & (0x80 >> bit))
                    dots.setDark(b * 8 + bit, y);
            }
        }
    }
    return dots;
}

// What reached the printer, without the job language's header (PJL) that
// foomatic-rip puts before the PostScript or the bitmap.
QByteArray payload(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    if (data.startsWith('\033')) {
        const qsizetype ps = data.indexOf("%!"), pbm = data.indexOf("\nP4\n");
        const qsizetype from = ps >= 0 && (pbm < 0 || ps < pbm) ? ps : pbm >= 0 ? pbm + 1 : -1;
        data = from >= 0 ? data.mid(from) : QByteArray();
    }
    return data;
}

// The documents a scheduler's capture queues stored in `folder`, oldest first.
QStringList capturedIn(const QString &folder)
{
    QDir out(folder);
    QStringList names = out.entryList({QStringLiteral("job-*")}, QDir::Files);
    names.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".title")); });
    auto job = [](const QString &name) { return name.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt(); };
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return job(a) < job(b); });
    QStringList paths;
    for (const QString &name : names)
        paths << out.filePath(name);
    return paths;
}

} // namespace

// Printers that rasterise the whole sheet themselves: PostScript printers
// (modelled by ghostscript at the resolution their job's PostScript sets),
// a foomatic/ghostscript driver (ghostscript's own bitmap, as foomatic-rip
// runs it), and a raster driver whose A4 is not whole points. Every row
// prints exactly, one dot a line, on the description's own paper, or the
// question comes first, with the printer's true resolutions.
class TestSheetDrivers : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
    }

    void exactOrAsked_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<int>("deviceDpi"); // what the printer must print at; 0: Print asks first
        QTest::addColumn<SheetKind>("kind");
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        const auto A4 = Paper::A4, letter = Paper::Letter;
        // Its default "Fast 1200 dpi" is 600 x 600 in its code; its code
        // stops cupsRasterInterpretPPD at "userdict".
        QTest::addRow("kyocera 600 A4 portrait") << "ps-kyocera" << LpiChoice::Lpi100 << 600 << P << A4 << 600 << SheetKind::Grating;
        QTest::addRow("kyocera 300 Letter landscape") << "ps-kyocera" << LpiChoice::Lpi150 << 300 << L << letter << 300 << SheetKind::Grating;
        // A4's 842 pt is no whole number of dots: landscape lines run
        // across the sheet's rows, counted from its bottom edge.
        QTest::addRow("kyocera 1200 A4 landscape") << "ps-kyocera" << LpiChoice::Lpi200 << 1200 << L << A4 << 1200 << SheetKind::Grating;
        QTest::addRow("kyocera 2400 asks") << "ps-kyocera" << LpiChoice::Lpi200 << 2400 << P << A4 << 0 << SheetKind::Grating;
        // Landscape turned the other way (Minus90); "def" stops the library.
        QTest::addRow("ricoh 600 A4 landscape") << "ps-ricoh" << LpiChoice::Lpi100 << 600 << L << A4 << 600 << SheetKind::Grating;
        QTest::addRow("ricoh 300 asks") << "ps-ricoh" << LpiChoice::Lpi100 << 300 << P << letter << 0 << SheetKind::Grating;
        // Resolution choices without HWResolution: ghostscript's -r.
        QTest::addRow("foomatic 600 Letter portrait") << "foo-ljet4" << LpiChoice::Lpi200 << 600 << P << letter << 600 << SheetKind::Grating;
        QTest::addRow("foomatic 300 A4 landscape") << "foo-ljet4" << LpiChoice::Lpi100 << 300 << L << A4 << 300 << SheetKind::Grating;
        // Past 16384 dots across, ghostscript's single-precision matrix.
        // The same printer on a school's print server, over ipp://.
        QTest::addRow("school server 1200 Letter portrait") << "school" << LpiChoice::Lpi150 << 1200 << P << letter
                                                            << 1200 << SheetKind::Grating;
        // Labels, rulers and strips, through a PostScript printer.
        QTest::addRow("kyocera test sheet 600 A4 landscape") << "ps-kyocera" << LpiChoice::Lpi100 << 600 << L << A4
                                                             << 600 << SheetKind::TestSheet;
        QTest::addRow("2400 Letter landscape") << "ps-2400" << LpiChoice::Lpi200 << 2400 << L << letter << 2400 << SheetKind::Grating;
    }

    void exactOrAsked()
    {
        QFETCH(QString, queue);
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(Paper, paper);
        QFETCH(int, deviceDpi);
        QFETCH(SheetKind, kind);

        CupsPrinterInfo printers;
        const CupsQueueInfo &info = printers.info(queue);
        QVERIFY(info.exists);
        const DeviceModes &modes = info.deviceOn(paper);
        QVERIFY2(!modes.modes.isEmpty(), "no device page computed for the queue");
        // No resolution the library only defaults to.
        QVERIFY(!info.resolution.supported.contains(QSize(100, 100)));
        const ResolutionMismatch question = checkPrinterResolution(lpi, dpi, info.resolution, orientation);
        if (deviceDpi == 0) {
            QVERIFY2(question.applies, "printed without asking");
            QVERIFY(question.printerDpi > 0 && question.printerDpi != 100);
            return;
        }
        QVERIFY2(!question.applies, qPrintable(question.effect));
        const DeviceMode *mode = modes.find(dpi, orientation);
        QVERIFY(mode);
        const DevicePage computed = orientation == Orientation::Portrait ? mode->portrait : mode->landscape;

        SelectedPrinter printer;
        printer.queue = queue;
        printer.orientation = orientation;
        printer.paper = paper;
        printer.sheet = kind;
        // The school's print server stores what reaches it in a folder of its own.
        const QString folder = m_cups.dir() + (queue == QLatin1String("school") ? "/school/out" : "/out");
        const int before = int(capturedIn(folder).size());
        printNow(printer, lpi, dpi, 1);
        QVERIFY(m_cups.waitUntilIdle());
        QTRY_VERIFY_WITH_TIMEOUT(capturedIn(folder).size() > before, 60000);
        const QStringList documents = capturedIn(folder).mid(before);
        QCOMPARE(documents.size(), 1);

        // The sheet as dots, and where its grid lies: rows from the top of
        // a raster a whole number of dots high, the paper's bottom edge on
        // its last row's end (PostScript's origin), or the printable box
        // for a CUPS raster of the box alone.
        DotRaster sheet;
        double dpiX = deviceDpi, dpiY = deviceDpi;
        double left, top, right, bottom; // the printable box in dots of that grid
        const QRectF &box = computed.printable;
        QString error;
        if (documents.first().endsWith(QLatin1String(".ras"))) {
            const DeviceRaster device = readCupsRaster(documents.first(), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const cups_page_header2_t &h = device.pageHeader;
            // The description's own paper, exactly.
            QCOMPARE(QSizeF(h.cupsPageSize[0], h.cupsPageSize[1]), computed.paper);
            dpiX = h.HWResolution[0], dpiY = h.HWResolution[1];
            const float *b = h.cupsImagingBBox;
            const double paperH = h.cupsPageSize[1];
            left = 0, top = 0;
            right = (b[2] - b[0]) * dpiX / 72, bottom = (b[3] - b[1]) * dpiY / 72;
            QCOMPARE(QRectF(QPointF(b[0], paperH - b[3]), QPointF(b[2], paperH - b[1])), box);
            sheet = device.dots;
        } else {
            QByteArray bitmap = payload(documents.first());
            if (bitmap.startsWith("%!")) {
                // The printer's interpreter, modelled by ghostscript at the
                // resolution the job's PostScript sets.
                QTemporaryDir dir;
                QFile ps(dir.filePath(QStringLiteral("job.ps")));
                QVERIFY(ps.open(QIODevice::WriteOnly) && ps.write(bitmap) == bitmap.size());
                ps.close();
                QProcess gs;
                gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                                QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pbmraw"),
                                                QStringLiteral("-sOutputFile=-"), ps.fileName()});
                QVERIFY(gs.waitForFinished(240000));
                QVERIFY2(gs.exitCode() == 0, gs.readAllStandardError().constData());
                bitmap = gs.readAllStandardOutput();
            }
            sheet = readPbm(bitmap, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // The whole sheet, at the resolution asked for: its size in dots
            // says both.
            const QSize paperDots(int(std::lround(computed.paper.width() * dpiX / 72)),
                                  int(std::lround(computed.paper.height() * dpiY / 72)));
            QCOMPARE(QSize(sheet.width(), sheet.height()), paperDots);
            const double rise = sheet.height() - computed.paper.height() * dpiY / 72;
            left = box.left() * dpiX / 72, right = box.right() * dpiX / 72;
            top = box.top() * dpiY / 72 + rise, bottom = box.bottom() * dpiY / 72 + rise;
        }
        QCOMPARE(QSize(int(dpiX), int(dpiY)), QSize(deviceDpi, deviceDpi));

        // Line 0 on the first whole dot inside the printable box, on the
        // page as drawn; every line one dot, the exact step.
        auto ceilDot = [](double edge) { return int(std::ceil(edge - kHair)); };
        auto floorDot = [](double edge) { return int(std::floor(edge + kHair)); };
        DotRaster page = sheet;
        QPoint origin(ceilDot(left), ceilDot(top));
        int printableEnd = floorDot(right); // across the lines, on the page as drawn
        if (orientation == Orientation::Landscape && computed.turn == LandscapeTurn::Plus90) {
            page = sheet.turnedBackToLandscape();
            origin = QPoint(sheet.height() - floorDot(bottom), ceilDot(left));
            printableEnd = sheet.height() - ceilDot(top);
        } else if (orientation == Orientation::Landscape) {
            page = sheet.turnedBackFromMinus90();
            origin = QPoint(ceilDot(top), sheet.width() - floorDot(right));
            printableEnd = floorDot(bottom);
        }
        if (kind == SheetKind::TestSheet) {
            const QSize room = gratingPageLayout(computed, orientation).paintRectPixels(dpi).size();
            const QString mismatch =
                checkTestSheet(page, testSheet(dpi, orientation, paper, room), origin.x(), origin.y());
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            return;
        }
        ExpectedRuling expected{makeRulingPlan(lpi, dpi, orientation, paper), origin.x(), origin.y()};
        const QString mismatch = checkRuling(page, expected);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The words count the lines inside the printable area (a whole
        // sheet's model rasteriser draws the rest too, a printer does not),
        // not those the paper would hold without its unprintable edges.
        int printed = 0;
        for (int x = 0; x < std::min(page.width(), printableEnd); ++x) {
            for (int y = 0; y < page.height(); ++y) {
                if (page.dark(x, y)) {
                    ++printed;
                    break;
                }
            }
        }
        const QSize printable = printableDots(gratingPageLayout(computed, orientation), dpi);
        const QString words = describeGrating(lpi, dpi, orientation, paper, printable);
        QVERIFY2(words.contains(QStringLiteral(", %1 lines over ").arg(printed)),
                 qPrintable(QStringLiteral("%1 lines printed: ").arg(printed) + words));
    }

    // hpijs's foomatic descriptions set the resolution through a
    // composite option: PrintoutMode=Normal sets Quality=300ColorCMY, whose
    // ghostscript arguments have -r300. No 100 DPI of the library's.
    void foomaticCompositeResolutions()
    {
        CupsPrinterInfo printers;
        const CupsQueueInfo &info = printers.info(QStringLiteral("foo-hpijs"));
        QVERIFY(info.exists);
        PrinterResolution expected;
        expected.defaultMode = QSize(300, 300);
        expected.supported = {QSize(300, 300), QSize(600, 300)};
        QCOMPARE(info.resolution, expected);
    }

    // A paper the printer does not have is refused before anything is
    // sent: CUPS would print on the one it has, under a sheet naming A4.
    void paperItLacksIsRefused()
    {
        SelectedPrinter printer;
        printer.queue = QStringLiteral("letter-only");
        printer.paper = Paper::A4;
        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        QString refusal;
        try {
            printNow(printer, LpiChoice::Lpi100, 600, 2);
        } catch (const PrintError &e) {
            refusal = QString::fromStdString(e.what());
        }
        QCOMPARE(refusal, QStringLiteral("The printer \"letter-only\" has no A4 paper: nothing was printed. Choose US "
                                         "Letter in printer setup, or another printer."));
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(m_cups.documents(QStringLiteral("*")).size(), before);
        // Its Letter prints.
        printer.paper = Paper::Letter;
        printNow(printer, LpiChoice::Lpi100, 600, 1);
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(m_cups.documents(QStringLiteral("*")).size(), before + 1);
    }
};

QTEST_MAIN(TestSheetDrivers)
#include "test_sheet_drivers.moc"
