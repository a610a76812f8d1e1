#include "command_run.h"
#include "cups_queue.h"
#include "grating/ruling_plan.h"
#include "grating/sheet.h"
#include "raster_check.h"
#include "sheet_check.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TRun = TCommandRun;

TRun run(const QStringList &args, const QString &language = QStringLiteral("C"))
{
    TCommandSetup setup;
    setup.Language = language;
    return runCommand(args, setup);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

    TCupsQueue m_cups;

    // Runs and returns the documents the scheduler captured meanwhile.
    QStringList printed(const QStringList &args, TRun *result)
    {
        const int before = int(m_cups.Documents().size());
        *result = run(args);
        if (!m_cups.WaitUntilIdle())
            return {QStringLiteral("the queue did not finish")};
        return m_cups.Documents().mid(before);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
        QVERIFY(m_cups.AddQueue("rejecting"));
        QVERIFY(TCupsQueue::Admin("cupsreject", {"rejecting"}));
    }

    void cleanupTestCase() { TCupsQueue::Admin("lpadmin", {"-x", "rejecting"}); }

    void testSheetsIntoAPdfFile()
    {
        QTemporaryDir dir;
        // Exactly the name given, as lp -d or any command-line tool writes it.
        const TRun result = run({"--print", "--test-sheet", "--copies", "3", "--output", dir.filePath("sheets")});
        QCOMPARE(result.Status, 0);
        QCOMPARE(result.Err, QString());
        QCOMPARE(result.Out, QString());
        const QString file = dir.filePath("sheets");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sheets"});
        QCOMPARE(TCupsQueue::PageCount(file), 3);
        // A PDF file has no unprintable edge: the sheet fills Letter paper.
        const TSheet sheet = TestSheet(600, TOrientation::Portrait, TPaper::Letter, QSize(5100, 6600));
        for (int page = 1; page <= 3; ++page) {
            QString error;
            const TDotRaster dots = RasterisePdf(file, 600, &error, page);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString mismatch = CheckTestSheet(dots, sheet, 0, 0);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QString("page %1: %2").arg(page).arg(mismatch)));
        }
    }

    void gratingIntoAPdfFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("a4.pdf");
        const TRun result = run({"--print", "--lpi", "200", "--dpi", "400", "--landscape", "--paper", "A4", "--output", file});
        QCOMPARE(result.Status, 0);
        QString error;
        const TDotRaster dots = RasterisePdf(file, 400, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString mismatch =
            CheckRuling(dots, {MakeRulingPlan(TLpiChoice::Lpi200, 400, TOrientation::Landscape, TPaper::A4), 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void jobsToTheDefaultPrinter()
    {
        TRun result;
        const QStringList documents = printed({"--print", "--copies", "2"}, &result);
        QCOMPARE(result.Status, 0);
        QCOMPARE(result.Err, QString());
        QCOMPARE(documents.size(), 2);
        for (const QString &document : documents) {
            QCOMPARE(TCupsQueue::PageCount(document), 1);
            QString error;
            const TDotRaster dots = RasterisePdf(document, 600, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString mismatch =
                CheckRuling(dots, {MakeRulingPlan(TLpiChoice::Lpi100, 600, TOrientation::Portrait), 0, 0});
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    void mismatchRefusedThenPrintedAnyway()
    {
        TRun result;
        QStringList documents = printed({"--print", "--printer", "raster-300"}, &result);
        QCOMPARE(result.Status, 1);
        QVERIFY(documents.isEmpty());
        QCOMPARE(result.Err.count('\n'), 1);
        QVERIFY2(result.Err.startsWith("The printer \"raster-300\" prints at 300 DPI, not at the 600 DPI entered. "),
                 qPrintable(result.Err));
        QVERIFY2(result.Err.contains(" --dpi 300 prints exactly 100 lines per inch on it; --anyway prints at 600 DPI all "
                                     "the same.\n"),
                 qPrintable(result.Err));
        // What the printer is is said once.
        QCOMPARE(result.Err.count("300 DPI, not"), 1);
        // The English plural forms are loaded, as the window loads them.
        QVERIFY2(result.Err.contains("Its lines would come out 1 printer dot wide,"), qPrintable(result.Err));

        const int before = int(m_cups.Documents("*").size());
        result = run({"--print", "--printer", "raster-300", "--anyway"});
        QVERIFY(m_cups.WaitUntilIdle());
        QCOMPARE(result.Status, 0);
        QCOMPARE(result.Err, QString());
        QCOMPARE(int(m_cups.Documents("*").size()) - before, 1);
    }

    void failuresInOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("words");
        QTest::addRow("too low for the grating") << QStringList{"--print", "--dpi", "150", "--lpi", "200"}
            << "A printer resolution of 150 DPI is too low for a grating of 200 lines per inch";
        // Never there: not "no longer exists", and no window's words.
        QTest::addRow("no such printer") << QStringList{"--print", "--printer", "no-such-queue"}
            << "There is no printer \"no-such-queue\". diffraction-grating --list-printers lists the printers there are.\n";
        QTest::addRow("not accepting") << QStringList{"--print", "--printer", "rejecting"}
            << "The printer \"rejecting\" is not accepting jobs at the moment (cupsaccept lets it accept them again).\n";
        // A test sheet whose every grating would be left blank is refused as the grating is.
        QTest::addRow("test sheet too coarse") << QStringList{"--print", "--test-sheet", "--dpi", "1"}
            << "A printer resolution of 1 DPI is too low for the test sheet: even its grating of 100 lines per inch "
               "needs at least 200 DPI.\n";
        QTest::addRow("test sheet at no resolution") << QStringList{"--print", "--test-sheet", "--dpi", "0"}
            << "A printer resolution of 0 DPI cannot print a test sheet.";
    }

    void failuresInOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, words);
        TRun result;
        const QStringList documents = printed(args, &result);
        QCOMPARE(result.Status, 1);
        QVERIFY(documents.isEmpty());
        QCOMPARE(result.Err.count('\n'), 1);
        QVERIFY2(result.Err.contains(words), qPrintable(result.Err));
        QVERIFY2(!result.Err.contains("printer setup"), qPrintable(result.Err));
        QCOMPARE(result.Out, QString());
    }

    void speaksTheUsersLanguage()
    {
        const TRun result = run({"--print", "--lpi", "120.5"}, "de_DE.UTF-8");
        QCOMPARE(result.Status, 2);
        QCOMPARE(result.Err, QString("--lpi ist eine ganze Zahl von Linien pro Zoll wie 100, 150 oder 200, nicht „120.5“.\n"
                                     "„diffraction-grating --help“ liefert weitere Informationen.\n"));
    }

    void listsThePrinters()
    {
        const TRun result = run({"--list-printers"});
        QCOMPARE(result.Status, 0);
        const QStringList lines = result.Out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QString("grating (default): not reported"));
        QVERIFY2(lines.contains("raster-300: 300 DPI"), qPrintable(result.Out));
        QVERIFY2(lines.contains("raster-gs: 600 DPI (it can also print at 300 or 1200 DPI)"), qPrintable(result.Out));
    }

    void helpAndVersionWithoutADisplay()
    {
        TRun result = run({"--help"});
        QCOMPARE(result.Status, 0);
        QVERIFY2(result.Out.contains("--print") && result.Out.contains("--list-printers"), qPrintable(result.Out));
        result = run({"--version"});
        QCOMPARE(result.Status, 0);
        QCOMPARE(result.Out.trimmed(), QString("diffraction-grating " PROGRAM_VERSION));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
