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
        CupsQueue cups;
        // The fixture starts it; a repeated run finds it stopped by the last one.
        if (!cups.isRunning())
            QVERIFY(cups.script("start"));
        SelectedPrinter printer;
        printer.queue = "grating";

        QVERIFY_THROWS_NO_EXCEPTION(printNow(printer, LpiChoice::Lpi200, 600, 1));
        QVERIFY(cups.waitUntilIdle());
        QCOMPARE(cups.documents().size(), 1);

        QVERIFY(cups.script("stop"));
        try {
            printNow(printer, LpiChoice::Lpi200, 600, 3);
            QFAIL("printing with the scheduler stopped reported success");
        } catch (const PrintError &e) {
            QVERIFY2(QString(e.what()).contains("cannot be reached"), e.what());
        }

        const QStringList documents = cups.documents();
        QCOMPARE(documents.size(), 1);
        const DotRaster page = rasterisePdf(documents.first(), 600);
        const QString mismatch = checkRuling(page, {makeRulingPlan(LpiChoice::Lpi200, 600, Orientation::Portrait), 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(TestCupsSchedulerDown)
#include "test_cups_scheduler_down.moc"
