#include "cups_queue.h"
#include "print_now.h"
#include "grating/print_error.h"
#include "raster_check.h"

#include <QTest>

// The scheduler goes away between two print commands: the second fails in
// words a person understands and the first copy stays as it was printed.
class TestCupsSchedulerDown : public QObject
{
    Q_OBJECT

private slots:
    void schedulerStoppedFails()
    {
        TCupsQueue cups;
        // The fixture starts it; a repeated run finds it stopped by the last one.
        if (!cups.IsRunning())
            QVERIFY(cups.Script("start"));
        TSelectedPrinter printer;
        printer.Queue = "grating";

        QVERIFY_THROWS_NO_EXCEPTION(printNow(printer, TLpiChoice::Lpi200, 600, 1));
        QVERIFY(cups.WaitUntilIdle());
        QCOMPARE(cups.Documents().size(), 1);

        QVERIFY(cups.Script("stop"));
        try {
            printNow(printer, TLpiChoice::Lpi200, 600, 3);
            QFAIL("printing with the scheduler stopped reported success");
        } catch (const EPrintError &e) {
            QVERIFY2(QString(e.what()).contains("cannot be reached"), e.what());
        }

        const QStringList documents = cups.Documents();
        QCOMPARE(documents.size(), 1);
        const TDotRaster page = RasterisePdf(documents.first(), 600);
        const QString mismatch = CheckRuling(page, {MakeRulingPlan(TLpiChoice::Lpi200, 600, TOrientation::Portrait), 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(TestCupsSchedulerDown)
#include "test_cups_scheduler_down.moc"
