/*
 * Prints test sheets and gratings on Letter and A4 and checks what arrives at the printer's end.
 * One test reads the device raster made by CUPS's filters and works out where the printable area
 * starts in it before comparing dots. The other reads PDFs captured from "grating" and asks the
 * scheduler which paper the jobs named. Both go through print(), which returns the documents added
 * since its own count, so captures may pile up in the shared m_cups.
 */
#include "cups_queue.h"
#include "grating/print_error.h"
#include "print_now.h"
#include "raster_check.h"
#include "sheet_check.h"

#include <QFileInfo>
#include <QTest>

#include <cups/cups.h>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(Paper)
Q_DECLARE_METATYPE(SheetKind)

namespace {

// The printable area of the tests' printer description, in points, the
// same on Letter and A4: 18 left and right, 18 at the top, 12 at the bottom.
constexpr int kLeftPt = 18, kBottomPt = 12, kTopPt = 18;

// Multiplies before dividing, then drops the fraction: 18 points at 600 dpi are 150 dots, and 842
// points at 300 dpi are 3508, not 3508.33.
int dots(int points, int dpi)
{
    return points * dpi / 72;
}

// The job's own attribute, as the scheduler keeps it.
QByteArray jobAttribute(int job, const char *name)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/grating");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    // cupsDoRequest frees the request itself; the response is left for this function to delete.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QByteArray value;
    // The string belongs to the response, so it is copied into value before ippDelete. An
    // attribute missing from the answer leaves value empty, which fails the caller's comparison.
    if (ipp_attribute_t *attr = ippFindAttribute(response, name, IPP_TAG_ZERO))
        value = ippGetString(attr, 0, nullptr);
    ippDelete(response);
    return value;
}

int jobNumber(const QString &document)
{
    // A file named "grating-12.pdf" gives "grating-12", then 12. The section runs from the first
    // hyphen to the end, so a queue name with a hyphen of its own would leave text that toInt()
    // turns into 0.
    return QFileInfo(document).completeBaseName().section('-', 1).toInt();
}

} // namespace

// The test sheet and A4 paper as a printer receives them: through CUPS's
// own filters to a device raster, and the job's own attributes.
class TestCupsSheets : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

    // Prints one copy; the documents the queue captured for it.
    QStringList print(SelectedPrinter &printer, LpiChoice lpi, int dpi, int copies = 1)
    {
        // Counted with the same pattern as the list returned below, or the count would be no valid
        // index into it.
        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        printNow(printer, lpi, dpi, copies);
        if (!m_cups.waitUntilIdle())
            return {};
        return m_cups.documents(QStringLiteral("*")).mid(before);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
    }

    void throughTheFilters_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<Paper>("paper");
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        const QString gs = QStringLiteral("raster-gs");
        // With 300 LPI beside the three.
        QTest::addRow("test sheet 600 dpi Letter") << gs << SheetKind::TestSheet << 600 << P << Paper::Letter;
        // 300 / 200 is 1.5 dots a line, not a whole number.
        QTest::addRow("test sheet 300 dpi A4, 200 lpi blank") << gs << SheetKind::TestSheet << 300 << P << Paper::A4;
        // 300, 400 and 600 LPI below the three.
        QTest::addRow("test sheet 1200 dpi A4 landscape") << gs << SheetKind::TestSheet << 1200 << L << Paper::A4;
        // Up to 1200 LPI, two dots a line.
        QTest::addRow("test sheet 2400 dpi Letter") << "raster-2400" << SheetKind::TestSheet << 2400 << P << Paper::Letter;
        QTest::addRow("grating 600 dpi A4") << gs << SheetKind::Grating << 600 << P << Paper::A4;
        QTest::addRow("grating 600 dpi A4 landscape") << gs << SheetKind::Grating << 600 << L << Paper::A4;
    }

    void throughTheFilters()
    {
        QFETCH(QString, queue);
        QFETCH(SheetKind, kind);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(Paper, paper);
        SelectedPrinter printer;
        printer.queue = queue;
        printer.orientation = orientation;
        printer.paper = paper;
        printer.sheet = kind;
        const QStringList documents = print(printer, LpiChoice::Lpi100, dpi);
        QCOMPARE(documents.size(), 1);
        QString error;
        const DeviceRaster device = readCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(device.dotsPerInch, dpi);
        // The paper asked for: A4 in the whole points of the description.
        const QSize points = paper == Paper::A4 ? QSize(595, 842) : QSize(612, 792);
        // dots() rounds down here too: A4 at 600 dpi is 4958 by 7016 dots.
        QCOMPARE(device.paperWidthDots, dots(points.width(), dpi));
        QCOMPARE(device.paperHeightDots, dots(points.height(), dpi));

        DotRaster page = device.dots;
        // Moves the printable corner from the paper's grid to the raster's. At 600 dpi the
        // 18-point margin is 150 dots: a raster starting at the paper's corner gives 150, one
        // starting at the printable corner gives 0.
        int left = dots(kLeftPt, dpi) - device.left, top = dots(kTopPt, dpi) - device.top;
        if (orientation == Orientation::Landscape) {
            // Turned back, the landscape page's left edge is the paper's bottom.
            page = device.dots.turnedBackToLandscape();
            // page.width() is now the raster's height, so any gap between the raster's end and the
            // paper's bottom is taken off the 12-point margin. On A4 at 600 dpi a full-height
            // raster gives 7016 + 0 - 7016 + 100 = 100; one starting at dot 150 and 6766 high
            // gives 0.
            left = page.width() + device.top - device.paperHeightDots + dots(kBottomPt, dpi);
            top = dots(kLeftPt, dpi) - device.left;
        }
        // The page as the program knows it once it has asked the printer.
        const QString mismatch = kind == SheetKind::TestSheet
            ? checkTestSheet(page, testSheet(dpi, orientation, paper, sheetFor(printer, LpiChoice::Lpi100, dpi).page.paintRectPixels(dpi).size()),
                             left, top)
            : checkRuling(page, {makeRulingPlan(LpiChoice::Lpi100, dpi, orientation, paper), left, top});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void jobsAskForThePaper_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QByteArray>("media");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("lines");
        QTest::addRow("A4") << Paper::A4 << QByteArray("iso_a4_210x297mm") << "595.276 x 841.89 pts (A4)" << 827;
        QTest::addRow("Letter") << Paper::Letter << QByteArray("na_letter_8.5x11in") << "612 x 792 pts (letter)" << 851;
    }

    void jobsAskForThePaper()
    {
        QFETCH(Paper, paper);
        QFETCH(QByteArray, media);
        QFETCH(QString, pageSize);
        QFETCH(int, lines);
        SelectedPrinter printer;
        printer.queue = QStringLiteral("grating");
        printer.paper = paper;
        const QStringList documents = print(printer, LpiChoice::Lpi100, 600, 2);
        QCOMPARE(documents.size(), 2);
        const RulingPlan plan = makeRulingPlan(LpiChoice::Lpi100, 600, Orientation::Portrait, paper);
        QCOMPARE(plan.lastLine + 1, lines);
        const QRect printable = sheetFor(printer, LpiChoice::Lpi100, 600).page.paintRectPixels(600);
        for (const QString &document : documents) {
            // The copies are separate jobs, so the paper is checked on both.
            QCOMPARE(jobAttribute(jobNumber(document), "media"), media);
            QCOMPARE(CupsQueue::pageCount(document), 1);
            QString info;
            CupsQueue::admin("pdfinfo", {document}, &info);
            // simplified() reduces runs of spaces to one, so the padding pdfinfo puts after the
            // label doesn't matter.
            QVERIFY2(info.simplified().contains("Page size: " + pageSize), qPrintable(info));
            QString error;
            const DotRaster page = rasterisePdf(document, 600, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString mismatch = checkRuling(page, {plan, printable.left(), printable.top()});
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }
};

QTEST_MAIN(TestCupsSheets)
#include "test_cups_sheets.moc"
