#include "cups_queue.h"
#include "printing/cups_printer_info.h"
#include "print_now.h"
#include "grating/print_error.h"
#include "raster_check.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TLpiChoice)
Q_DECLARE_METATYPE(TOrientation)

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

    TCupsQueue m_cups;

    // What the queue's filters made of one copy, as device dots.
    TDeviceRaster printOne(const QString &queue, TLpiChoice lpi, int dpi, TOrientation orientation, QString *error)
    {
        const int before = int(m_cups.Documents(QStringLiteral("*")).size());
        TSelectedPrinter printer;
        printer.Queue = queue;
        printer.Orientation = orientation;
        printNow(printer, lpi, dpi, 1);
        if (!m_cups.WaitUntilIdle()) {
            *error = QStringLiteral("the queue did not finish");
            return {};
        }
        const QStringList documents = m_cups.Documents(QStringLiteral("*")).mid(before);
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
            return ReadCupsRaster(raster, error);
        }
        return ReadCupsRaster(raster, error);
    }

    // Where the device raster differs from the plan (line 0 on the
    // printable edge, every line one device dot), in words; empty if exact.
    static QString rulingMismatch(const TDeviceRaster &device, TLpiChoice lpi, int dpi, TOrientation orientation)
    {
        TExpectedRuling expected{MakeRulingPlan(lpi, dpi, orientation), 0, 0};
        TDotRaster page = device.Dots;
        if (orientation == TOrientation::Portrait) {
            expected.Left = dots(kLeftPt, dpi) - device.Left;
            expected.Top = dots(kTopPt, dpi) - device.Top;
        } else {
            // Turned back, the landscape page's left edge is the paper's bottom.
            page = device.Dots.TurnedBackToLandscape();
            expected.Left = page.Width() + device.Top - device.PaperHeightDots + dots(kBottomPt, dpi);
            expected.Top = dots(kLeftPt, dpi) - device.Left;
        }
        return CheckRuling(page, expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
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
        TCupsPrinterInfo info;
        const TCupsQueueInfo &said = info.Info(queue);
        QVERIFY(said.Exists);
        QCOMPARE(said.Resolution, TPrinterResolution::Square(usual, supported));
    }

    void exactThroughTheFilters_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TOrientation>("orientation");
        QTest::addColumn<QString>("queueDefault"); // an option the queue sets for every job
        const auto P = TOrientation::Portrait, L = TOrientation::Landscape;
        for (const char *queue : {"raster-gs", "raster-poppler", "postscript"}) {
            // The queue prints at 600 unless asked: 300 and 1200 prove the job asks.
            QTest::addRow("%s 600 dpi 100 lpi portrait", queue) << queue << TLpiChoice::Lpi100 << 600 << P << "";
            QTest::addRow("%s 600 dpi 200 lpi landscape", queue) << queue << TLpiChoice::Lpi200 << 600 << L << "";
            QTest::addRow("%s 300 dpi 150 lpi landscape", queue) << queue << TLpiChoice::Lpi150 << 300 << L << "";
            QTest::addRow("%s 1200 dpi 200 lpi portrait", queue) << queue << TLpiChoice::Lpi200 << 1200 << P << "";
            for (const char *fit : {"print-scaling-default=fit", "print-scaling-default=fill", "fit-to-page-default=true"})
                QTest::addRow("%s 600 dpi 200 lpi portrait, %s", queue, fit) << queue << TLpiChoice::Lpi200 << 600 << P << fit;
        }
    }

    void exactThroughTheFilters()
    {
        QFETCH(QString, queue);
        QFETCH(TLpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(TOrientation, orientation);
        QFETCH(QString, queueDefault);
        if (!queueDefault.isEmpty())
            QVERIFY(TCupsQueue::Admin("lpadmin", {"-p", queue, "-o", queueDefault}));
        auto restore = qScopeGuard([&] {
            if (!queueDefault.isEmpty())
                TCupsQueue::Admin("lpadmin", {"-p", queue, "-R", queueDefault.section('=', 0, 0)});
        });
        QString error;
        const TDeviceRaster device = printOne(queue, lpi, dpi, orientation, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(device.Pages, 1);
        // Printed at the resolution typed, on Letter paper.
        QCOMPARE(device.DotsPerInch, dpi);
        QCOMPARE(device.PaperWidthDots, dpi * 17 / 2);
        QCOMPARE(device.PaperHeightDots, dpi * 11);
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
