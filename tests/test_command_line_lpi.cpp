/*
 * Runs the program with `--print` and an output file, and compares what comes back with rows of
 * expected values. Qt Test calls each test function once per row of the `_data` function that
 * shares its name. A row that prints has its PDF turned back into dots at its own resolution and
 * held against a ruling built from the row's numbers; a row that is refused must leave no file.
 * The second pair of functions covers command lines turned down as wrong usage, with status 2
 * instead of 1.
 */
#include "command_run.h"
#include "grating/ruling_plan.h"
#include "raster_check.h"

#include <QTemporaryDir>
#include <QTest>

// Any grating from the command line: --lpi with any whole number, and
// --lines-per-mm on the nearest whole step, into a PDF file read back dot
// for dot.
class TestCommandLineLpi : public QObject
{
    Q_OBJECT

private slots:
    void anyGrating_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("step"); // the dots between lines that must print; 0: nothing prints
        // The count is 8.5 inches times the lines per inch, plus one for the line on the left
        // edge: 8.5 x 300 + 1 = 2551. It follows the number asked for, not the one printed, so 250
        // LPI gives 2125 + 1 = 2126 lines although they stand 300 to the inch and end at 7.08 in.
        QTest::addColumn<int>("lines"); // how many lines across Letter
        QTest::addColumn<QString>("err");
        // Whole steps: nothing to say.
        QTest::addRow("300 lpi at 600 dpi, every 2 dots") << QStringList{"--lpi", "300"} << 0 << 600 << 2 << 2551 << "";
        QTest::addRow("400 lpi at 1200 dpi, every 3 dots") << QStringList{"--lpi", "400", "--dpi", "1200"} << 0 << 1200
                                                           << 3 << 3401 << "";
        QTest::addRow("120 lpi at 600 dpi, every 5 dots") << QStringList{"--lpi", "120"} << 0 << 600 << 5 << 1021 << "";
        // 600 / 250 is 2.4 dots: two dots, 300 lines per inch, and the words say so.
        QTest::addRow("250 lpi at 600 dpi, not a whole step")
            << QStringList{"--lpi", "250"} << 0 << 600 << 2 << 2126
            << "600 DPI, 250 LPI: lines every 2 dots, 300.0 lines per inch (not 250), 2126 lines over 7.08 in\n";
        // 11.81 lines/mm is 300 LPI to two decimals.
        QTest::addRow("11.81 lines/mm at 600 dpi") << QStringList{"--lines-per-mm", "11.81"} << 0 << 600 << 2 << 2551 << "";
        // 600 / (12 * 25.4) = 1.97 dots: the nearest whole step is 2.
        QTest::addRow("12 lines/mm at 600 dpi, nearest step")
            << QStringList{"--lines-per-mm", "12"} << 0 << 600 << 2 << 2551
            << "600 DPI, 12 lines/mm asked: lines every 2 dots, 11.81 lines/mm (300 lines per inch).\n";
        // 1000 / (6 * 25.4) = 6.56 dots: 7, 142.9 lines per inch, asked as 142 (8.5 in x 142 lines).
        QTest::addRow("6 lines/mm at 1000 dpi, not a whole number per inch")
            << QStringList{"--lines-per-mm", "6", "--dpi", "1000"} << 0 << 1000 << 7 << 1208
            << "1000 DPI, 6 lines/mm asked: lines every 7 dots, 5.62 lines/mm (142.9 lines per inch).\n";
        // The comma is read as a decimal point, and the message repeats the number as typed. 600 /
        // (3.9 * 25.4) = 6.06 dots, so the step is 6 and 600 / 6 = 100 lines per inch gives 850 +
        // 1 lines.
        QTest::addRow("a decimal comma") << QStringList{"--lines-per-mm", "3,9"} << 0 << 600 << 6 << 851
            << "600 DPI, 3,9 lines/mm asked: lines every 6 dots, 3.94 lines/mm (100 lines per inch).\n";
        // Less than two dots apart: refused, as the window's three are.
        QTest::addRow("400 lpi at 600 dpi, 1.5 dots") << QStringList{"--lpi", "400"} << 1 << 600 << 0 << 0
            << "A printer resolution of 600 DPI is too low for a grating of 400 lines per inch: the lines would touch "
               "and print as solid black. Enter the resolution of your printer, at least 800 DPI, or choose 200 LPI.\n";
        // 600 / 601 is less than one dot, so the whole step is 0 and the wording differs from the
        // 1.5 dot case above. The resolution advised is two dots per line in both: 2 x 601 = 1202,
        // 2 x 400 = 800.
        QTest::addRow("601 lpi at 600 dpi, no step") << QStringList{"--lpi", "601"} << 1 << 600 << 0 << 0
            << "A printer resolution of 600 DPI is too low for a grating of 601 lines per inch: the lines would not "
               "spread across the page. Enter the resolution of your printer, at least 1202 DPI, or choose 200 LPI.\n";
        // 600 / (16 * 25.4) = 1.48 dots: the nearest step is 1.
        QTest::addRow("16 lines/mm at 600 dpi") << QStringList{"--lines-per-mm", "16"} << 1 << 600 << 0 << 0
            << "16 lines per millimetre is too fine for 600 DPI: its lines would stand less than two printer dots "
               "apart. The finest grating at 600 DPI is 11.81 lines per millimetre, every 2 dots.\n";
        // 236 dots, and no whole number of lines per inch rounds down to it.
        QTest::addRow("0.1 lines/mm at 600 dpi") << QStringList{"--lines-per-mm", "0.1"} << 1 << 600 << 0 << 0
            << "0.1 lines per millimetre is too coarse to rule on whole steps at 600 DPI; give --lpi instead.\n";
    }

    void anyGrating()
    {
        // The names and types fetched here must match the columns of the data function; a mismatch
        // shows up only when the test runs.
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(int, dpi);
        QFETCH(int, step);
        QFETCH(int, lines);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString file = dir.filePath("grating.pdf");
        const CommandRun result = runCommand(QStringList{"--print", "--output", file} + args);
        // A failed comparison leaves the function, so the error text comes first: a row that goes
        // wrong then shows the program's own words and not just a status.
        QCOMPARE(result.err, err);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, QString());
        // Step 0 marks a refused grating. Not even an empty file may remain, and there is nothing
        // to rasterise.
        if (!step) {
            QVERIFY(!QFile::exists(file));
            return;
        }
        QString error;
        // At the row's own resolution one pixel stands for one printer dot, so line positions can
        // be compared as whole numbers.
        const DotRaster dots = rasterisePdf(file, dpi, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Lines `step` dots apart from the left edge, one dot wide, the whole page high.
        RulingPlan plan;
        // The plan is filled from the row instead of by `makeRulingPlan`, so a mistake in the
        // planning code cannot appear on both sides of the comparison.
        plan.step = step;
        plan.lastLine = lines - 1;
        plan.lineLength = 11 * dpi;
        // The two zeros are the left and top offsets: the ruling starts in the page's corner, with
        // no unprintable margin.
        const QString mismatch = checkRuling(dots, {plan, 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void lpiRefusedOnTheTestSheet_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::addRow("lines per mm on a test sheet") << QStringList{"--test-sheet", "--lines-per-mm", "4"}
            << "--lines-per-mm does not go with --test-sheet, which prints all its gratings.";
        QTest::addRow("both units") << QStringList{"--lpi", "100", "--lines-per-mm", "4"}
                                    << "--lpi and --lines-per-mm do not go together.";
        QTest::addRow("lpi not a number") << QStringList{"--lpi", "12x"}
            << "--lpi is a whole number of lines per inch, such as 100, 150 or 200, not \"12x\".";
        QTest::addRow("no lines") << QStringList{"--lpi", "0"}
            << "--lpi is a whole number of lines per inch, such as 100, 150 or 200, not \"0\".";
        QTest::addRow("lines per mm not a number") << QStringList{"--lines-per-mm", "4mm"}
            << "--lines-per-mm is a number of lines per millimetre above 0, such as 3.94 or 11.8, not \"4mm\".";
        QTest::addRow("two decimal points") << QStringList{"--lines-per-mm", "1.2.3"}
            << "--lines-per-mm is a number of lines per millimetre above 0, such as 3.94 or 11.8, not \"1.2.3\".";
        QTest::addRow("no lines per mm") << QStringList{"--lines-per-mm", "0.0"}
            << "--lines-per-mm is a number of lines per millimetre above 0, such as 3.94 or 11.8, not \"0.0\".";
    }

    void lpiRefusedOnTheTestSheet()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const CommandRun result = runCommand(QStringList{"--print", "--output", "unused.pdf"} + args);
        QCOMPARE(result.status, 2);
        // The newline belongs to the comparison: it proves that the first line ends there, while
        // whatever follows it stays open.
        QVERIFY2(result.err.startsWith(err + "\n"), qPrintable(result.err));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineLpi)
#include "test_command_line_lpi.moc"
