#include "cups_queue.h"
#include "print_now.h"
#include "grating/preview_page.h"
#include "grating/print_error.h"
#include "printing/print_job.h"
#include "printing/recording_printer.h"
#include "print_failure.h"
#include "raster_check.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)

namespace {

// Copies into a PDF file; the page layout they were drawn in is returned.
QPageLayout printToPdf(const QString &file, LpiChoice lpi, int dpi, Orientation orientation, int copies = 1)
{
    SelectedPrinter printer;
    printer.fileName = file;
    printer.orientation = orientation;
    printNow(printer, lpi, dpi, copies);
    return sheetFor(printer, lpi, dpi).page;
}

QString checkPage(const DotRaster &page, LpiChoice lpi, int dpi, Orientation orientation, const QPageLayout &layout)
{
    const QRect printable = layout.paintRectPixels(dpi);
    return checkRuling(page, {makeRulingPlan(lpi, dpi, orientation), printable.left(), printable.top()});
}

} // namespace

class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void everyCopyIsADocumentOfThePlan_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<int>("copies");
        QTest::addRow("3 copies 100 lpi 600 dpi portrait") << LpiChoice::Lpi100 << 600 << Orientation::Portrait << 3;
        QTest::addRow("1 copy 200 lpi 600 dpi landscape") << LpiChoice::Lpi200 << 600 << Orientation::Landscape << 1;
        QTest::addRow("2 copies 150 lpi 1000 dpi") << LpiChoice::Lpi150 << 1000 << Orientation::Portrait << 2;
    }

    void everyCopyIsADocumentOfThePlan()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(int, copies);

        RecordingPrinter printer;
        SelectedPrinter chosen;
        chosen.orientation = orientation;
        runPrintJob(chosen.request(lpi, dpi, copies), *printer.target());

        const RulingPlan plan = makeRulingPlan(lpi, dpi, orientation);
        const auto documents = printer.documents();
        QCOMPARE(int(documents.size()), copies);
        for (const auto &doc : documents) {
            QCOMPARE(doc.dotsPerInch, dpi);
            QCOMPARE(int(doc.lines.size()), plan.lastLine + 1);
            for (int j = 0; j <= plan.lastLine; ++j) {
                const auto &line = doc.lines[j];
                QCOMPARE(line.x0, j * plan.step);
                QCOMPARE(line.x1, j * plan.step);
                QCOMPARE(line.y0, 0);
                QCOMPARE(line.y1, plan.lineLength);
            }
        }
    }

    // A job asks about the printer once, lays out and paints its document
    // once, and sends it once a copy.
    void oneQuestionOneDocumentASendACopy()
    {
        RecordingPrinter printer;
        runPrintJob(SelectedPrinter().request(LpiChoice::Lpi100, 600, 2), *printer.target());
        QCOMPARE(printer.describes(), 1);
        QCOMPARE(printer.documentsMade(), 1);
        QCOMPARE(printer.sends(), 2);
        QCOMPARE(int(printer.documents().size()), 2);
    }

    void noCopiesStartsNothing_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("dpi");
        QTest::addRow("zero") << 0 << 600;
        QTest::addRow("negative") << -5 << 600;
        QTest::addRow("zero with a refused resolution") << 0 << 0;
    }

    void noCopiesStartsNothing()
    {
        QFETCH(int, copies);
        QFETCH(int, dpi);
        RecordingPrinter printer;
        runPrintJob(SelectedPrinter().request(LpiChoice::Lpi100, dpi, copies), *printer.target());
        QVERIFY(printer.documents().empty());
        QCOMPARE(printer.describes(), 0);
        QCOMPARE(printer.sends(), 0);
    }

    void tooCloseLinesAreRefused_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("least");
        QTest::addRow("empty field, 100 lpi") << LpiChoice::Lpi100 << 0 << "200 DPI";
        QTest::addRow("step 1 at 150 lpi") << LpiChoice::Lpi150 << 299 << "300 DPI";
        QTest::addRow("negative at 200 lpi") << LpiChoice::Lpi200 << -450 << "400 DPI";
    }

    void tooCloseLinesAreRefused()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(QString, least);
        RecordingPrinter printer;
        try {
            runPrintJob(SelectedPrinter().request(lpi, dpi, 3), *printer.target());
            QFAIL("a plan with lines closer than two dots was printed");
        } catch (const PrintError &e) {
            const QString message = QString::fromStdString(e.what());
            QVERIFY2(message.contains(QString::number(dpi) + " DPI"), qPrintable(message));
            QVERIFY2(message.contains(least), qPrintable(message));
        }
        QCOMPARE(printer.sends(), 0);
    }

    void failureStopsLaterCopies()
    {
        RecordingPrinter printer;
        printer.failAtSend = 2;
        const QString message = printFailure(
            [&] { runPrintJob(SelectedPrinter().request(LpiChoice::Lpi100, 600, 3), *printer.target()); });
        // Jobs already handed over are said to be, so nobody prints them again.
        QVERIFY2(message.endsWith("1 of the 3 copies were finished before this; the others were not started."),
                 qPrintable(message));
        QCOMPARE(printer.documents().size(), size_t(1));
        QCOMPARE(printer.sends(), 2);
    }

    // Qt's own PDF output drawn at the resolution entered: each line exactly
    // one dot wide and on the grid, the whole page held by one PDF page.
    void qtPrinterDrawsThePlan_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addRow("100 lpi 600 dpi portrait") << LpiChoice::Lpi100 << 600 << Orientation::Portrait;
        QTest::addRow("150 lpi 300 dpi landscape") << LpiChoice::Lpi150 << 300 << Orientation::Landscape;
    }

    void qtPrinterDrawsThePlan()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);

        QTemporaryDir dir;
        const QPageLayout layout = printToPdf(dir.filePath("grating.pdf"), lpi, dpi, orientation);

        QString error;
        const DotRaster page = rasterisePdf(dir.filePath("grating.pdf"), dpi, &error);
        QVERIFY2(!page.isNull(), qPrintable(error));
        // Letter paper, whatever the locale would pick.
        const QSize letter = orientation == Orientation::Portrait ? QSize(17 * dpi / 2, 11 * dpi)
                                                                   : QSize(11 * dpi, 17 * dpi / 2);
        QCOMPARE(QSize(page.width(), page.height()), letter);
        const QString mismatch = checkPage(page, lpi, dpi, orientation, layout);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A PDF file holds every copy asked for, each a page of its own.
    void pdfFileHoldsEveryCopy()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("grating.pdf");
        const QPageLayout layout = printToPdf(file, LpiChoice::Lpi200, 600, Orientation::Landscape, 3);
        QCOMPARE(CupsQueue::pageCount(file), 3);
        for (int page = 1; page <= 3; ++page) {
            const QString mismatch = checkPage(rasterisePdf(file, 600, nullptr, page), LpiChoice::Lpi200, 600,
                                               Orientation::Landscape, layout);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(mismatch)));
        }
        // A later command writes the file anew with its own copies.
        printToPdf(file, LpiChoice::Lpi100, 600, Orientation::Portrait, 1);
        QCOMPARE(CupsQueue::pageCount(file), 1);
    }

    // A disk that will not take the whole file: the user is told why, and
    // no file that looks finished is left behind.
    void pdfFileOnAFullDiskFails()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("grating.pdf");
        // Writing past the limit fails with "file too large", as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString message = printFailure([&] { printToPdf(file, LpiChoice::Lpi200, 600, Orientation::Portrait, 3); });
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY2(message.contains("not enough room") && message.contains(dir.path()) && message.contains("KB"),
                 qPrintable(message));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Room again: it prints.
        printToPdf(file, LpiChoice::Lpi200, 600, Orientation::Portrait, 3);
        QCOMPARE(CupsQueue::pageCount(file), 3);
    }

    // The preview keeps the first page instead of printing it; drawn at one
    // pixel a dot it must be the printed page, pixel for pixel.
    void previewIsThePrintedPage_data() { qtPrinterDrawsThePlan_data(); }

    void previewIsThePrintedPage()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);

        QTemporaryDir dir;
        SelectedPrinter printer;
        printer.fileName = dir.filePath("grating.pdf");
        printer.orientation = orientation;
        printNow(printer, lpi, dpi, 1);
        const DotRaster printed = rasterisePdf(printer.fileName, dpi);

        const PreviewPage page(sheetFor(printer, lpi, dpi));
        QCOMPARE(page.dotsPerInch(), dpi);
        QImage shown(page.paper.size(), QImage::Format_RGB32);
        shown.fill(Qt::red);
        {
            QPainter painter(&shown);
            painter.translate(-page.paper.topLeft());
            page.render(painter, 1);
        }
        const DotRaster dots = DotRaster::fromImage(shown);
        const QString mismatch = checkPage(dots, lpi, dpi, orientation, sheetFor(printer, LpiChoice::Lpi100, dpi).page);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(dots == printed);
    }

    void noPrintingServiceSaysSo()
    {
        // This test's scheduler address leads nowhere.
        SelectedPrinter printer;
        const QString message = printFailure([&] { printNow(printer, LpiChoice::Lpi100, 600, 1); });
        QVERIFY2(message.startsWith("The printing service (CUPS) cannot be reached."), qPrintable(message));
    }

    // A folder the system will not write to, whoever asks (root included):
    // a read-only file system. The file holds every copy, so none of them
    // was finished, and the message claims none.
    void pdfFileInAReadOnlyFolderFinishesNoCopy()
    {
        QTemporaryDir dir;
        if (!CupsQueue::admin("mount", {"-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", dir.path()}))
            QSKIP("mounting a read-only file system needs root");
        auto unmount = qScopeGuard([&] { CupsQueue::admin("umount", {dir.path()}); });
        SelectedPrinter printer;
        printer.fileName = dir.filePath("grating.pdf");
        const QString message = printFailure([&] { printNow(printer, LpiChoice::Lpi100, 600, 15); });
        QVERIFY2(message.startsWith("The PDF file \"grating.pdf\" could not be written (") && message.contains(dir.path()),
                 qPrintable(message));
        QVERIFY2(!message.contains("copies"), qPrintable(message));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void pdfFileThatCannotBeWrittenFails()
    {
        // A folder inside a plain file of the test's own cannot exist.
        QTemporaryDir dir;
        QFile plain(dir.filePath("not-a-folder"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        SelectedPrinter printer;
        printer.fileName = dir.filePath("not-a-folder/grating.pdf");
        const QString message = printFailure([&] { printNow(printer, LpiChoice::Lpi100, 600, 1); });
        QVERIFY2(message.contains("\"grating.pdf\"") && message.contains("\"" + dir.filePath("not-a-folder") + "\""),
                 qPrintable(message));
    }
};

QTEST_MAIN(TestPrintCommand)
#include "test_print_command.moc"
