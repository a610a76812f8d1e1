/*
 * Sends print jobs through printNow to a running scheduler, then checks what the queue captured:
 * how many documents, how large the page is and where its lines fall. The tests share one
 * CupsQueue whose documents pile up, so a result is what was added since a count made before
 * printing. The failure tests turn this round: they expect a PrintError and an unchanged count,
 * and use queues of their own so that "grating" stays usable.
 */
#include "cups_queue.h"
#include "print_now.h"
#include "printing/cups_printer_info.h"
#include "grating/print_error.h"
#include "raster_check.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPageLayout>
#include <QTest>

// Lets QTest keep the enums in data columns for QFETCH to read back; the macro must stand outside
// the anonymous namespace.
Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which can't equal a 32-byte SHA-256 digest, so a
    // document that vanishes after its first digest shows as a mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Prints through Qt and the real scheduler, then reads back what the queue
// received, rasterised at the resolution entered.
class TestCupsPrint : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

    SelectedPrinter printerOn(const QString &queue, Orientation orientation = Orientation::Portrait)
    {
        SelectedPrinter printer;
        printer.queue = queue;
        printer.orientation = orientation;
        return printer;
    }

    QStringList printAndCollect(SelectedPrinter &printer, LpiChoice lpi, int dpi, int copies)
    {
        // Used as an index by mid() below to leave out earlier tests' documents, which relies on
        // documents() listing new ones last. If the queue never settles, the empty list returned
        // fails the callers' size checks.
        const int before = int(m_cups.documents().size());
        printNow(printer, lpi, dpi, copies);
        if (!m_cups.waitUntilIdle())
            return {};
        return m_cups.documents().mid(before);
    }

    void expectFailure(SelectedPrinter &printer, const QString &wordsExpected)
    {
        try {
            printNow(printer, LpiChoice::Lpi100, 600, 2);
            // QFAIL and QVERIFY2 return from this helper alone, so the caller's later checks still
            // run after a failure here.
            QFAIL("the print command reported success");
        } catch (const PrintError &e) {
            QVERIFY2(QString(e.what()).contains(wordsExpected, Qt::CaseInsensitive), e.what());
        }
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions that follow.
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
        CupsPrinterInfo printers;
        QVERIFY(printers.queues().contains("grating"));
    }

    void threeCopiesAreThreeJobs()
    {
        auto printer = printerOn("grating");
        const QStringList documents = printAndCollect(printer, LpiChoice::Lpi100, 600, 3);
        QCOMPARE(documents.size(), 3);
        for (const QString &document : documents) {
            QCOMPARE(CupsQueue::pageCount(document), 1);
            QCOMPARE(m_cups.titleOf(document), QString());
        }
    }

    void printedGeometry_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        const LpiChoice choices[] = {LpiChoice::Lpi100, LpiChoice::Lpi150, LpiChoice::Lpi200};
        for (LpiChoice lpi : choices) {
            // At 600 dpi the three rulings come to whole steps of 6, 4 and 3 dots.
            for (Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
                QTest::addRow("%d lpi 600 dpi %s", int(lpi),
                              orientation == Orientation::Portrait ? "portrait" : "landscape")
                    << lpi << 600 << orientation;
            }
        }
        QTest::addRow("150 lpi 300 dpi portrait") << LpiChoice::Lpi150 << 300 << Orientation::Portrait;
        QTest::addRow("200 lpi 1200 dpi landscape") << LpiChoice::Lpi200 << 1200 << Orientation::Landscape;
        // 1000 / 150 is 6.67 dots, so the lines can't all be the same whole number of dots apart.
        QTest::addRow("150 lpi 1000 dpi portrait, not a multiple")
            << LpiChoice::Lpi150 << 1000 << Orientation::Portrait;
    }

    void printedGeometry()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);

        auto printer = printerOn("grating", orientation);
        const QStringList documents = printAndCollect(printer, lpi, dpi, 1);
        QCOMPARE(documents.size(), 1);

        QString error;
        const DotRaster page = rasterisePdf(documents.first(), dpi, &error);
        QVERIFY2(!page.isNull(), qPrintable(error));
        // A raw queue says nothing of its printable area: the origin is the corner.
        const QSize letter = orientation == Orientation::Portrait ? QSize(17 * dpi / 2, 11 * dpi)
                                                                   : QSize(11 * dpi, 17 * dpi / 2);
        // Multiplying before halving keeps the 8.5 inches exact: at 600 dpi, 17 * 600 / 2 = 5100
        // by 6600 dots in portrait, swapped in landscape.
        QCOMPARE(QSize(page.width(), page.height()), letter);
        const QString mismatch = checkRuling(page, {makeRulingPlan(lpi, dpi, orientation), 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void deletedQueueFails()
    {
        QVERIFY(m_cups.addQueue("short-lived"));
        auto printer = printerOn("short-lived");
        const QStringList first = printAndCollect(printer, LpiChoice::Lpi100, 600, 1);
        QCOMPARE(first.size(), 1);
        const QByteArray firstDigest = digest(first.first());

        QVERIFY(CupsQueue::admin("lpadmin", {"-x", "short-lived"}));
        // expectFailure asks for two copies, so a job that slipped through would raise this count.
        const int before = int(m_cups.documents().size());
        expectFailure(printer, "no longer exists");
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(int(m_cups.documents().size()), before);
        QCOMPARE(digest(first.first()), firstDigest);
    }

    void rejectingQueueFails()
    {
        QVERIFY(m_cups.addQueue("rejecting"));
        // The queue still exists but refuses new jobs, so the message must differ from a deleted
        // queue's.
        QVERIFY(CupsQueue::admin("cupsreject", {"rejecting"}));
        auto printer = printerOn("rejecting");
        const int before = int(m_cups.documents().size());
        expectFailure(printer, "not accepting jobs");
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(int(m_cups.documents().size()), before);
    }

    // No queue chosen: CUPS's default serves, as it stands at print time.
    void noQueueChosenPrintsToTheDefault()
    {
        auto printer = printerOn(QString());
        QCOMPARE(printAndCollect(printer, LpiChoice::Lpi100, 600, 1).size(), 1);
    }
};

QTEST_MAIN(TestCupsPrint)
#include "test_cups_print.moc"
