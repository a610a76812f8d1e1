#include "cups_queue.h"
#include "grating/print_error.h"
#include "print_now.h"
#include "raster_check.h"
#include "sheet_check.h"

#include <QFileInfo>
#include <QTest>

#include <cups/cups.h>

Q_DECLARE_METATYPE(TLpiChoice)
Q_DECLARE_METATYPE(TOrientation)
Q_DECLARE_METATYPE(TPaper)
Q_DECLARE_METATYPE(TSheetKind)

namespace {

// The printable area of the tests' printer description, in points, the
// same on Letter and A4: 18 left and right, 18 at the top, 12 at the bottom.
constexpr int kLeftPt = 18, kBottomPt = 12, kTopPt = 18;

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
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QByteArray value;
    if (ipp_attribute_t *attr = ippFindAttribute(response, name, IPP_TAG_ZERO))
        value = ippGetString(attr, 0, nullptr);
    ippDelete(response);
    return value;
}

int jobNumber(const QString &document)
{
    return QFileInfo(document).completeBaseName().section('-', 1).toInt();
}

} // namespace

// The test sheet and A4 paper as a printer receives them: through CUPS's
// own filters to a device raster, and the job's own attributes.
class TestCupsSheets : public QObject
{
    Q_OBJECT

    TCupsQueue m_cups;

    // Prints one copy; the documents the queue captured for it.
    QStringList print(TSelectedPrinter &printer, TLpiChoice lpi, int dpi, int copies = 1)
    {
        const int before = int(m_cups.Documents(QStringLiteral("*")).size());
        printNow(printer, lpi, dpi, copies);
        if (!m_cups.WaitUntilIdle())
            return {};
        return m_cups.Documents(QStringLiteral("*")).mid(before);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
    }

    void throughTheFilters_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<TSheetKind>("kind");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TOrientation>("orientation");
        QTest::addColumn<TPaper>("paper");
        const auto P = TOrientation::Portrait, L = TOrientation::Landscape;
        const QString gs = QStringLiteral("raster-gs");
        // With 300 LPI beside the three.
        QTest::addRow("test sheet 600 dpi Letter") << gs << TSheetKind::TestSheet << 600 << P << TPaper::Letter;
        QTest::addRow("test sheet 300 dpi A4, 200 lpi blank") << gs << TSheetKind::TestSheet << 300 << P << TPaper::A4;
        // 300, 400 and 600 LPI below the three.
        QTest::addRow("test sheet 1200 dpi A4 landscape") << gs << TSheetKind::TestSheet << 1200 << L << TPaper::A4;
        // Up to 1200 LPI, two dots a line.
        QTest::addRow("test sheet 2400 dpi Letter") << "raster-2400" << TSheetKind::TestSheet << 2400 << P << TPaper::Letter;
        QTest::addRow("grating 600 dpi A4") << gs << TSheetKind::Grating << 600 << P << TPaper::A4;
        QTest::addRow("grating 600 dpi A4 landscape") << gs << TSheetKind::Grating << 600 << L << TPaper::A4;
    }

    void throughTheFilters()
    {
        QFETCH(QString, queue);
        QFETCH(TSheetKind, kind);
        QFETCH(int, dpi);
        QFETCH(TOrientation, orientation);
        QFETCH(TPaper, paper);
        TSelectedPrinter printer;
        printer.Queue = queue;
        printer.Orientation = orientation;
        printer.Paper = paper;
        printer.Sheet = kind;
        const QStringList documents = print(printer, TLpiChoice::Lpi100, dpi);
        QCOMPARE(documents.size(), 1);
        QString error;
        const TDeviceRaster device = ReadCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(device.DotsPerInch, dpi);
        // The paper asked for: A4 in the whole points of the description.
        const QSize points = paper == TPaper::A4 ? QSize(595, 842) : QSize(612, 792);
        QCOMPARE(device.PaperWidthDots, dots(points.width(), dpi));
        QCOMPARE(device.PaperHeightDots, dots(points.height(), dpi));

        TDotRaster page = device.Dots;
        int left = dots(kLeftPt, dpi) - device.Left, top = dots(kTopPt, dpi) - device.Top;
        if (orientation == TOrientation::Landscape) {
            // Turned back, the landscape page's left edge is the paper's bottom.
            page = device.Dots.TurnedBackToLandscape();
            left = page.Width() + device.Top - device.PaperHeightDots + dots(kBottomPt, dpi);
            top = dots(kLeftPt, dpi) - device.Left;
        }
        // The page as the program knows it once it has asked the printer.
        const QString mismatch = kind == TSheetKind::TestSheet
            ? CheckTestSheet(page, TestSheet(dpi, orientation, paper, sheetFor(printer, TLpiChoice::Lpi100, dpi).Page.paintRectPixels(dpi).size()),
                             left, top)
            : CheckRuling(page, {MakeRulingPlan(TLpiChoice::Lpi100, dpi, orientation, paper), left, top});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void jobsAskForThePaper_data()
    {
        QTest::addColumn<TPaper>("paper");
        QTest::addColumn<QByteArray>("media");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("lines");
        QTest::addRow("A4") << TPaper::A4 << QByteArray("iso_a4_210x297mm") << "595.276 x 841.89 pts (A4)" << 827;
        QTest::addRow("Letter") << TPaper::Letter << QByteArray("na_letter_8.5x11in") << "612 x 792 pts (letter)" << 851;
    }

    void jobsAskForThePaper()
    {
        QFETCH(TPaper, paper);
        QFETCH(QByteArray, media);
        QFETCH(QString, pageSize);
        QFETCH(int, lines);
        TSelectedPrinter printer;
        printer.Queue = QStringLiteral("grating");
        printer.Paper = paper;
        const QStringList documents = print(printer, TLpiChoice::Lpi100, 600, 2);
        QCOMPARE(documents.size(), 2);
        const TRulingPlan plan = MakeRulingPlan(TLpiChoice::Lpi100, 600, TOrientation::Portrait, paper);
        QCOMPARE(plan.LastLine + 1, lines);
        const QRect printable = sheetFor(printer, TLpiChoice::Lpi100, 600).Page.paintRectPixels(600);
        for (const QString &document : documents) {
            QCOMPARE(jobAttribute(jobNumber(document), "media"), media);
            QCOMPARE(TCupsQueue::PageCount(document), 1);
            QString info;
            TCupsQueue::Admin("pdfinfo", {document}, &info);
            QVERIFY2(info.simplified().contains("Page size: " + pageSize), qPrintable(info));
            QString error;
            const TDotRaster page = RasterisePdf(document, 600, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString mismatch = CheckRuling(page, {plan, printable.left(), printable.top()});
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }
};

QTEST_MAIN(TestCupsSheets)
#include "test_cups_sheets.moc"
