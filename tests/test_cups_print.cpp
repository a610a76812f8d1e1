#include "cups_queue.h"
#include "print_now.h"
#include "printing/cups_printer_info.h"
#include "grating/print_error.h"
#include "raster_check.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPageLayout>
#include <QTest>

Q_DECLARE_METATYPE(TLpiChoice)
Q_DECLARE_METATYPE(TOrientation)

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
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

    TCupsQueue m_cups;

    TSelectedPrinter printerOn(const QString &queue, TOrientation orientation = TOrientation::Portrait)
    {
        TSelectedPrinter printer;
        printer.Queue = queue;
        printer.Orientation = orientation;
        return printer;
    }

    QStringList printAndCollect(TSelectedPrinter &printer, TLpiChoice lpi, int dpi, int copies)
    {
        const int before = int(m_cups.Documents().size());
        printNow(printer, lpi, dpi, copies);
        if (!m_cups.WaitUntilIdle())
            return {};
        return m_cups.Documents().mid(before);
    }

    void expectFailure(TSelectedPrinter &printer, const QString &wordsExpected)
    {
        try {
            printNow(printer, TLpiChoice::Lpi100, 600, 2);
            QFAIL("the print command reported success");
        } catch (const EPrintError &e) {
            QVERIFY2(QString(e.what()).contains(wordsExpected, Qt::CaseInsensitive), e.what());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
        TCupsPrinterInfo printers;
        QVERIFY(printers.Queues().contains("grating"));
    }

    void threeCopiesAreThreeJobs()
    {
        auto printer = printerOn("grating");
        const QStringList documents = printAndCollect(printer, TLpiChoice::Lpi100, 600, 3);
        QCOMPARE(documents.size(), 3);
        for (const QString &document : documents) {
            QCOMPARE(TCupsQueue::PageCount(document), 1);
            QCOMPARE(m_cups.TitleOf(document), QString());
        }
    }

    void printedGeometry_data()
    {
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TOrientation>("orientation");
        const TLpiChoice choices[] = {TLpiChoice::Lpi100, TLpiChoice::Lpi150, TLpiChoice::Lpi200};
        for (TLpiChoice lpi : choices) {
            for (TOrientation orientation : {TOrientation::Portrait, TOrientation::Landscape}) {
                QTest::addRow("%d lpi 600 dpi %s", int(lpi),
                              orientation == TOrientation::Portrait ? "portrait" : "landscape")
                    << lpi << 600 << orientation;
            }
        }
        QTest::addRow("150 lpi 300 dpi portrait") << TLpiChoice::Lpi150 << 300 << TOrientation::Portrait;
        QTest::addRow("200 lpi 1200 dpi landscape") << TLpiChoice::Lpi200 << 1200 << TOrientation::Landscape;
        QTest::addRow("150 lpi 1000 dpi portrait, not a multiple")
            << TLpiChoice::Lpi150 << 1000 << TOrientation::Portrait;
    }

    void printedGeometry()
    {
        QFETCH(TLpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(TOrientation, orientation);

        auto printer = printerOn("grating", orientation);
        const QStringList documents = printAndCollect(printer, lpi, dpi, 1);
        QCOMPARE(documents.size(), 1);

        QString error;
        const TDotRaster page = RasterisePdf(documents.first(), dpi, &error);
        QVERIFY2(!page.IsNull(), qPrintable(error));
        // A raw queue says nothing of its printable area: the origin is the corner.
        const QSize letter = orientation == TOrientation::Portrait ? QSize(17 * dpi / 2, 11 * dpi)
                                                                   : QSize(11 * dpi, 17 * dpi / 2);
        QCOMPARE(QSize(page.Width(), page.Height()), letter);
        const QString mismatch = CheckRuling(page, {MakeRulingPlan(lpi, dpi, orientation), 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void deletedQueueFails()
    {
        QVERIFY(m_cups.AddQueue("short-lived"));
        auto printer = printerOn("short-lived");
        const QStringList first = printAndCollect(printer, TLpiChoice::Lpi100, 600, 1);
        QCOMPARE(first.size(), 1);
        const QByteArray firstDigest = digest(first.first());

        QVERIFY(TCupsQueue::Admin("lpadmin", {"-x", "short-lived"}));
        const int before = int(m_cups.Documents().size());
        expectFailure(printer, "no longer exists");
        QVERIFY(m_cups.WaitUntilIdle());
        QCOMPARE(int(m_cups.Documents().size()), before);
        QCOMPARE(digest(first.first()), firstDigest);
    }

    void rejectingQueueFails()
    {
        QVERIFY(m_cups.AddQueue("rejecting"));
        QVERIFY(TCupsQueue::Admin("cupsreject", {"rejecting"}));
        auto printer = printerOn("rejecting");
        const int before = int(m_cups.Documents().size());
        expectFailure(printer, "not accepting jobs");
        QVERIFY(m_cups.WaitUntilIdle());
        QCOMPARE(int(m_cups.Documents().size()), before);
    }

    // No queue chosen: CUPS's default serves, as it stands at print time.
    void noQueueChosenPrintsToTheDefault()
    {
        auto printer = printerOn(QString());
        QCOMPARE(printAndCollect(printer, TLpiChoice::Lpi100, 600, 1).size(), 1);
    }
};

QTEST_MAIN(TestCupsPrint)
#include "test_cups_print.moc"
