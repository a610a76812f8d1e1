#include "cups_queue.h"
#include "printing/cups_printer_info.h"
#include "print_now.h"
#include "grating/print_error.h"
#include "raster_check.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)

namespace {

// The printable area of the tests' printer description, in points:
// ImageableArea "18 12 600 774" on 612 x 792 paper.
constexpr int kLeftPt = 18, kBottomPt = 12, kTopPt = 18;

int dots(int points, int dpi)
{
    return points * dpi / 72;
}

} // namespace

// Prints through CUPS's own filters, as a driver would receive the job, and
// reads back the device raster the filters made.
class TestCupsChains : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

    // What the queue's filters made of one copy, as device dots.
    DeviceRaster printOne(const QString &queue, LpiChoice lpi, int dpi, Orientation orientation, QString *error)
    {
        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        SelectedPrinter printer;
        printer.queue = queue;
        printer.orientation = orientation;
        printNow(printer, lpi, dpi, 1);
        if (!m_cups.waitUntilIdle()) {
            *error = QStringLiteral("the queue did not finish");
            return {};
        }
        const QStringList documents = m_cups.documents(QStringLiteral("*")).mid(before);
        if (documents.size() != 1) {
            *error = QStringLiteral("%1 documents captured, one expected").arg(documents.size());
            return {};
        }
        QString raster = documents.first();
        if (raster.endsWith(QLatin1String(".ps"))) {
            // A PostScript printer's own interpreter: ghostscript at the
            // resolution the job's PostScript asks for.
            QTemporaryDir dir;
            raster = dir.filePath(QStringLiteral("page.ras"));
            QProcess gs;
            gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                            QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=cups"),
                                            QStringLiteral("-dcupsColorSpace=3"), QStringLiteral("-dcupsBitsPerColor=1"),
                                            QStringLiteral("-sOutputFile=") + raster, documents.first()});
            if (!gs.waitForFinished(120000) || gs.exitCode() != 0) {
                *error = QStringLiteral("ghostscript failed: ") + QString::fromLocal8Bit(gs.readAllStandardError());
                return {};
            }
            return readCupsRaster(raster, error);
        }
        return readCupsRaster(raster, error);
    }

    // Where the device raster differs from the plan (line 0 on the
    // printable edge, every line one device dot), in words; empty if exact.
    static QString rulingMismatch(const DeviceRaster &device, LpiChoice lpi, int dpi, Orientation orientation)
    {
        ExpectedRuling expected{makeRulingPlan(lpi, dpi, orientation), 0, 0};
        DotRaster page = device.dots;
        if (orientation == Orientation::Portrait) {
            expected.left = dots(kLeftPt, dpi) - device.left;
            expected.top = dots(kTopPt, dpi) - device.top;
        } else {
            // Turned back, the landscape page's left edge is the paper's bottom.
            page = device.dots.turnedBackToLandscape();
            expected.left = page.width() + device.top - device.paperHeightDots + dots(kBottomPt, dpi);
            expected.top = dots(kLeftPt, dpi) - device.left;
        }
        return checkRuling(page, expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
    }

    void resolutionsAsTheQueuesSay_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("usual");
        QTest::addColumn<QList<int>>("supported");
        QTest::addRow("three modes") << "raster-gs" << 600 << QList<int>{300, 600, 1200};
        QTest::addRow("PostScript") << "postscript" << 600 << QList<int>{300, 600, 1200};
        QTest::addRow("one mode") << "raster-300" << 300 << QList<int>{300};
        QTest::addRow("raw queue says nothing") << "grating" << 0 << QList<int>{};
    }

    void resolutionsAsTheQueuesSay()
    {
        QFETCH(QString, queue);
        QFETCH(int, usual);
        QFETCH(QList<int>, supported);
        CupsPrinterInfo info;
        const CupsQueueInfo &said = info.info(queue);
        QVERIFY(said.exists);
        QCOMPARE(said.resolution, PrinterResolution::square(usual, supported));
    }

    void exactThroughTheFilters_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<QString>("queueDefault"); // an option the queue sets for every job
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        for (const char *queue : {"raster-gs", "raster-poppler", "postscript"}) {
            // The queue prints at 600 unless asked: 300 and 1200 prove the job asks.
            QTest::addRow("%s 600 dpi 100 lpi portrait", queue) << queue << LpiChoice::Lpi100 << 600 << P << "";
            QTest::addRow("%s 600 dpi 200 lpi landscape", queue) << queue << LpiChoice::Lpi200 << 600 << L << "";
            QTest::addRow("%s 300 dpi 150 lpi landscape", queue) << queue << LpiChoice::Lpi150 << 300 << L << "";
            QTest::addRow("%s 1200 dpi 200 lpi portrait", queue) << queue << LpiChoice::Lpi200 << 1200 << P << "";
            for (const char *fit : {"print-scaling-default=fit", "print-scaling-default=fill", "fit-to-page-default=true"})
                QTest::addRow("%s 600 dpi 200 lpi portrait, %s", queue, fit) << queue << LpiChoice::Lpi200 << 600 << P << fit;
        }
    }

    void exactThroughTheFilters()
    {
        QFETCH(QString, queue);
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(QString, queueDefault);
        if (!queueDefault.isEmpty())
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", queue, "-o", queueDefault}));
        auto restore = qScopeGuard([&] {
            if (!queueDefault.isEmpty())
                CupsQueue::admin("lpadmin", {"-p", queue, "-R", queueDefault.section('=', 0, 0)});
        });
        QString error;
        const DeviceRaster device = printOne(queue, lpi, dpi, orientation, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(device.pages, 1);
        // Printed at the resolution typed, on Letter paper.
        QCOMPARE(device.dotsPerInch, dpi);
        QCOMPARE(device.paperWidthDots, dpi * 17 / 2);
        QCOMPARE(device.paperHeightDots, dpi * 11);
        const QString mismatch = rulingMismatch(device, lpi, dpi, orientation);
        if (queue == QLatin1String("raster-poppler")) {
            // cups-filters 1.28's pdftoraster always renders with
            // anti-aliasing and dithers the result to one bit, which
            // scatters stray dots (about one in sixteen rows) beside lines
            // that are otherwise exact. Nothing in the document can turn
            // that off; the check stays strict so a fixed filter shows.
            QEXPECT_FAIL("", "pdftoraster anti-aliases every page", Continue);
        }
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(TestCupsChains)
#include "test_cups_chains.moc"
