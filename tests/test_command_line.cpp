/*
 * Runs the command line as a user would and judges it by its exit status, its two output streams
 * and what it prints. Pages are turned back into dots at the resolution of the job and compared
 * with a plan or sheet computed here. One CUPS scheduler serves all the tests; new jobs are found
 * by counting its captured documents before and after a run, so the queue must fall idle before
 * the second count.
 */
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

using Run = CommandRun;

// The C locale is the default so that messages can be compared with their English wording.
Run run(const QStringList &args, const QString &language = QStringLiteral("C"))
{
    CommandSetup setup;
    setup.language = language;
    return runCommand(args, setup);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

    // Runs and returns the documents the scheduler captured meanwhile.
    QStringList printed(const QStringList &args, Run *result)
    {
        // Earlier documents are skipped by count: with 4 before and 6 after, mid(4) gives the two
        // new ones. If the queue does not finish, the list holds one sentence instead, which fails
        // a test that expects no documents as well as one that expects two.
        const int before = int(m_cups.documents().size());
        *result = run(args);
        if (!m_cups.waitUntilIdle())
            return {QStringLiteral("the queue did not finish")};
        return m_cups.documents().mid(before);
    }

private slots:
    void initTestCase()
    {
        // A check that fails here keeps Qt Test from running the tests at all. The extra queue
        // stays until cleanupTestCase(), for the "not accepting" row below.
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
        QVERIFY(m_cups.addQueue("rejecting"));
        QVERIFY(CupsQueue::admin("cupsreject", {"rejecting"}));
    }

    void cleanupTestCase() { CupsQueue::admin("lpadmin", {"-x", "rejecting"}); }

    void testSheetsIntoAPdfFile()
    {
        QTemporaryDir dir;
        // Exactly the name given, as lp -d or any command-line tool writes it.
        const Run result = run({"--print", "--test-sheet", "--copies", "3", "--output", dir.filePath("sheets")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, QString());
        const QString file = dir.filePath("sheets");
        // Neither an added .pdf ending nor a separate file for each copy would pass.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"sheets"});
        QCOMPARE(CupsQueue::pageCount(file), 3);
        // A PDF file has no unprintable edge: the sheet fills Letter paper.
        const Sheet sheet = testSheet(600, Orientation::Portrait, Paper::Letter, QSize(5100, 6600));
        // Letter is 8.5 by 11 inches, so 5100 by 6600 dots at 600 DPI. The command named no
        // resolution, paper or orientation, so its defaults are tested too. Pages count from 1.
        for (int page = 1; page <= 3; ++page) {
            QString error;
            const DotRaster dots = rasterisePdf(file, 600, &error, page);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString mismatch = checkTestSheet(dots, sheet, 0, 0);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QString("page %1: %2").arg(page).arg(mismatch)));
        }
    }

    void gratingIntoAPdfFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("a4.pdf");
        const Run result = run({"--print", "--lpi", "200", "--dpi", "400", "--landscape", "--paper", "A4", "--output", file});
        QCOMPARE(result.status, 0);
        QString error;
        // Rasterised at the job's own 400 DPI, so that one pixel is one dot; 200 LPI then puts a
        // line on every second dot.
        const DotRaster dots = rasterisePdf(file, 400, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString mismatch =
            checkRuling(dots, {makeRulingPlan(LpiChoice::Lpi200, 400, Orientation::Landscape, Paper::A4), 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void jobsToTheDefaultPrinter()
    {
        Run result;
        // With no printer, grating or resolution given, this also pins the defaults: 100 LPI at
        // 600 DPI, portrait. Each copy is a one-page job of its own here, while a PDF file gets
        // the copies as its pages.
        const QStringList documents = printed({"--print", "--copies", "2"}, &result);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(documents.size(), 2);
        for (const QString &document : documents) {
            QCOMPARE(CupsQueue::pageCount(document), 1);
            QString error;
            const DotRaster dots = rasterisePdf(document, 600, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString mismatch =
                checkRuling(dots, {makeRulingPlan(LpiChoice::Lpi100, 600, Orientation::Portrait), 0, 0});
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    void mismatchRefusedThenPrintedAnyway()
    {
        Run result;
        // The printer's 300 DPI conflicts with the default of 600. 100 LPI still falls on a whole
        // step of 3 dots at 300 DPI, so the message can offer that as exact.
        QStringList documents = printed({"--print", "--printer", "raster-300"}, &result);
        QCOMPARE(result.status, 1);
        QVERIFY(documents.isEmpty());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.startsWith("The printer \"raster-300\" prints at 300 DPI, not at the 600 DPI entered. "),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains(" --dpi 300 prints exactly 100 lines per inch on it; --anyway prints at 600 DPI all "
                                     "the same.\n"),
                 qPrintable(result.err));
        // What the printer is is said once.
        QCOMPARE(result.err.count("300 DPI, not"), 1);
        // The English plural forms are loaded, as the window loads them.
        QVERIFY2(result.err.contains("Its lines would come out 1 printer dot wide,"), qPrintable(result.err));

        // Counted with "*" rather than through printed(), which calls documents() without an
        // argument.
        const int before = int(m_cups.documents("*").size());
        result = run({"--print", "--printer", "raster-300", "--anyway"});
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(int(m_cups.documents("*").size()) - before, 1);
    }

    void failuresInOneLine_data()
    {
        // Each text is looked for inside the message. One that ends in a newline must also end the
        // message, as failuresInOneLine() allows just one newline.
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
        Run result;
        const QStringList documents = printed(args, &result);
        // Status 1 is for a well-formed request that could not be carried out; a malformed option
        // value ends with 2, as in speaksTheUsersLanguage().
        QCOMPARE(result.status, 1);
        QVERIFY(documents.isEmpty());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.contains(words), qPrintable(result.err));
        QVERIFY2(!result.err.contains("printer setup"), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }

    void speaksTheUsersLanguage()
    {
        const Run result = run({"--print", "--lpi", "120.5"}, "de_DE.UTF-8");
        QCOMPARE(result.status, 2);
        QCOMPARE(result.err, QString("--lpi ist eine ganze Zahl von Linien pro Zoll wie 100, 150 oder 200, nicht „120.5“.\n"
                                     "„diffraction-grating --help“ liefert weitere Informationen.\n"));
    }

    void listsThePrinters()
    {
        const Run result = run({"--list-printers"});
        QCOMPARE(result.status, 0);
        const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
        // value(0) gives an empty string when nothing was listed, so the comparison fails instead
        // of reading past the end. The default must come first; the two printers below may stand
        // anywhere.
        QCOMPARE(lines.value(0), QString("grating (default): not reported"));
        QVERIFY2(lines.contains("raster-300: 300 DPI"), qPrintable(result.out));
        QVERIFY2(lines.contains("raster-gs: 600 DPI (it can also print at 300 or 1200 DPI)"), qPrintable(result.out));
    }

    void helpAndVersionWithoutADisplay()
    {
        Run result = run({"--help"});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains("--print") && result.out.contains("--list-printers"), qPrintable(result.out));
        result = run({"--version"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.trimmed(), QString("diffraction-grating " PROGRAM_VERSION));
    }
};

// Starts a QCoreApplication, so the tests themselves need no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
