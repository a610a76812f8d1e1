/*
 * Checks what a test sheet contains, and that PDFs of it and of a grating on A4 have their lines
 * on the expected dots. The layout tests call rulerTickDots() and testSheet() directly. The PDF
 * tests print through printNow(), turn the file back into dots at the printing resolution and
 * compare them with a sheet or plan worked out again from the same inputs. The tests for copies
 * and for a refused resolution use runPrintJob() with a RecordingPrinter, which can tell how much
 * was made and sent.
 */
#include "cups_queue.h"
#include "grating/print_error.h"
#include "grating/sheet.h"
#include "print_now.h"
#include "printing/print_job.h"
#include "printing/recording_printer.h"
#include "raster_check.h"
#include "sheet_check.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(Paper)

namespace {

// Pairs the expected sheet with the page layout it was sized for. Positions in the sheet count
// from the corner of the printable area, so the layout is needed to find them on the whole page.
struct Printed {
    QPageLayout layout;
    Sheet sheet;
};

// The test sheet printed into a PDF file, with the sheet the command laid out.
Printed printTestSheet(const QString &file, int dpi, Orientation orientation, Paper paper, int copies = 1)
{
    SelectedPrinter printer;
    printer.fileName = file;
    printer.orientation = orientation;
    printer.paper = paper;
    printer.sheet = SheetKind::TestSheet;
    // The call needs an LPI, but testSheet() takes none: the strips bring their own densities.
    printNow(printer, LpiChoice::Lpi100, dpi, copies);
    const QPageLayout layout = sheetFor(printer, LpiChoice::Lpi100, dpi).page;
    // The expected sheet is laid out again here, not taken from the print run. It matches as long
    // as printing uses the same resolution, orientation, paper and printable size.
    return {layout, testSheet(dpi, orientation, paper, layout.paintRectPixels(dpi).size())};
}

} // namespace

// The test sheet and the papers: what a sheet holds, and what a PDF of it
// shows when read back dot for dot.
class TestTheSheet : public QObject
{
    Q_OBJECT

private slots:
    // The expected position is k x tickMicrons x dpi / 25400, rounded once at the end.
    void rulerTicksAtWholeDots_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("tickMicrons");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("dots");
        // 1 mm is 23.62 dots at 600 DPI: each tick to the nearest dot, from 0.
        QTest::addRow("1 mm at 600 dpi") << 600 << 1000 << 1 << 24;
        // 2 x 23.622 = 47.24 gives 47. Doubling the rounded first tick would give 48, and such
        // errors would add up along the ruler.
        QTest::addRow("2 mm at 600 dpi rounds down") << 600 << 1000 << 2 << 47;
        QTest::addRow("10 mm at 600 dpi") << 600 << 1000 << 10 << 236;
        QTest::addRow("100 mm at 600 dpi, not 100 x 24") << 600 << 1000 << 100 << 2362;
        QTest::addRow("100 mm at 1200 dpi") << 1200 << 1000 << 100 << 4724;
        QTest::addRow("100 mm at 254 dpi is exact") << 254 << 1000 << 100 << 1000;
        // 2540 x 75 / 25400 = 7.5 goes up to 8, and three tenths, 22.5, go up to 23 in the next
        // row.
        QTest::addRow("a tenth inch at 75 dpi, half up") << 75 << 2540 << 1 << 8;
        QTest::addRow("three tenths at 75 dpi, half up") << 75 << 2540 << 3 << 23;
        QTest::addRow("4 in at 75 dpi") << 75 << 2540 << 40 << 300;
        QTest::addRow("4 in at 600 dpi") << 600 << 2540 << 40 << 2400;
    }

    void rulerTicksAtWholeDots()
    {
        QFETCH(int, dpi);
        QFETCH(int, tickMicrons);
        QFETCH(int, k);
        QFETCH(int, dots);
        QCOMPARE(rulerTickDots(k, tickMicrons, dpi), dots);
    }

    // The strips for 100, 150 and 200 LPI are expected at every resolution here, ruled or blank.
    // The finer ones in these rows have a whole step of at least 2 dots: 600 / 300 = 2 is listed
    // at 600 DPI, while 600 / 400 = 1.5 is not.
    void stripsAndTheirLabels_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QList<int>>("lpis");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QStringList>("labels");
        // The first order of a red pointer (650 nm) at 3 m, in python3:
        // 3000 * math.tan(math.asin(0.650 / period_um)).
        QTest::addRow("600 dpi rules all three, and 300 lpi") << 600 << QList<int>{100, 150, 200, 300} << QList<int>{6, 4, 3, 2}
            << QStringList{"100 LPI: every 6 dots\n254 µm, 3.94 lines/mm\nred pointer at 3 m: first order 7.7 mm",
                           "150 LPI: every 4 dots\n169.3 µm, 5.91 lines/mm\nred pointer at 3 m: first order 11.5 mm",
                           "200 LPI: every 3 dots\n127 µm, 7.87 lines/mm\nred pointer at 3 m: first order 15.4 mm",
                           "300 LPI: every 2 dots\n84.7 µm, 11.81 lines/mm\nred pointer at 3 m: first order 23.0 mm"};
        // 300 / 200 truncates to a step of 1, which would leave no white dot between lines, so
        // that strip is blank and its label says why.
        QTest::addRow("300 dpi leaves 200 lpi blank") << 300 << QList<int>{100, 150, 200} << QList<int>{3, 2, 1}
            << QStringList{"100 LPI: every 3 dots\n254 µm, 3.94 lines/mm\nred pointer at 3 m: first order 7.7 mm",
                           "150 LPI: every 2 dots\n169.3 µm, 5.91 lines/mm\nred pointer at 3 m: first order 11.5 mm",
                           "200 LPI: left blank\ntoo fine for 300 DPI"};
        // Not a multiple: the period is the one the dots give; 250 and 500
        // LPI fall on whole dots.
        QTest::addRow("1000 dpi") << 1000 << QList<int>{100, 150, 200, 250, 500} << QList<int>{10, 6, 5, 4, 2}
            << QStringList{"100 LPI: every 10 dots\n254 µm, 3.94 lines/mm\nred pointer at 3 m: first order 7.7 mm",
                           "150 LPI asked, 166.7 printed: every 6 dots\n152.4 µm, 6.56 lines/mm\nred pointer at 3 m: first "
                           "order 12.8 mm",
                           "200 LPI: every 5 dots\n127 µm, 7.87 lines/mm\nred pointer at 3 m: first order 15.4 mm"};
        // 150 and 200 LPI are both every 2 dots: each says what it is.
        QTest::addRow("400 dpi: two strips of 200") << 400 << QList<int>{100, 150, 200} << QList<int>{4, 2, 2}
            << QStringList{"100 LPI: every 4 dots\n254 µm, 3.94 lines/mm\nred pointer at 3 m: first order 7.7 mm",
                           "150 LPI asked, 200 printed: every 2 dots\n127 µm, 7.87 lines/mm\nred pointer at 3 m: first "
                           "order 15.4 mm",
                           "200 LPI: every 2 dots\n127 µm, 7.87 lines/mm\nred pointer at 3 m: first order 15.4 mm"};
        // The steps are 150 / 100 = 1, 150 / 150 = 1 and 150 / 200 = 0, all under the 2 dots a
        // ruled strip needs.
        QTest::addRow("150 dpi rules none") << 150 << QList<int>{100, 150, 200} << QList<int>{1, 1, 0}
            << QStringList{"100 LPI: left blank\ntoo fine for 150 DPI", "150 LPI: left blank\ntoo fine for 150 DPI",
                           "200 LPI: left blank\ntoo fine for 150 DPI"};
        // The labels listed are those of the finer strips. For 300 LPI the step is 1200 / 300 = 4
        // dots, and 4 x 25400 / 1200 = 84.7 µm.
        QTest::addRow("1200 dpi: 300, 400, 600 lpi") << 1200 << QList<int>{100, 150, 200, 300, 400, 600}
            << QList<int>{12, 8, 6, 4, 3, 2}
            << QStringList{"300 LPI: every 4 dots\n84.7 µm, 11.81 lines/mm\nred pointer at 3 m: first order 23.0 mm",
                           "400 LPI: every 3 dots\n63.5 µm, 15.75 lines/mm\nred pointer at 3 m: first order 30.7 mm",
                           "600 LPI: every 2 dots\n42.3 µm, 23.62 lines/mm\nred pointer at 3 m: first order 46.1 mm"};
        // 14.4, 9.6 and 7.2 dots truncate to 14, 9 and 7. With an empty label list, this row
        // checks the strips and the title but no strip label.
        QTest::addRow("1440 dpi: 360, 720 lpi") << 1440 << QList<int>{100, 150, 200, 360, 720}
            << QList<int>{14, 9, 7, 4, 2} << QStringList{};
        QTest::addRow("2400 dpi: up to 1200 lpi") << 2400 << QList<int>{100, 150, 200, 300, 400, 600, 800, 1200}
            << QList<int>{24, 16, 12, 8, 6, 4, 3, 2}
            << QStringList{"800 LPI: every 3 dots\n31.8 µm, 31.50 lines/mm\nred pointer at 3 m: first order 61.4 mm",
                           "1200 LPI: every 2 dots\n21.2 µm, 47.24 lines/mm\nred pointer at 3 m: first order 92.2 mm"};
    }

    // lpis gives the strips in their order on the sheet and steps runs parallel to it, so both
    // lists must have the same length. Comparing the densities first makes sure that steps[i]
    // belongs to strip i.
    void stripsAndTheirLabels()
    {
        QFETCH(int, dpi);
        QFETCH(QList<int>, lpis);
        QFETCH(QList<int>, steps);
        QFETCH(QStringList, labels);
        const QSize letter(dpi * 8, dpi * 10); // a printable area a little inside Letter
        const Sheet sheet = testSheet(dpi, Orientation::Portrait, Paper::Letter, letter);
        QList<int> strips;
        for (const SheetStrip &strip : sheet.strips)
            strips << int(strip.lpi);
        QCOMPARE(strips, lpis);
        QStringList texts;
        for (const SheetLabel &label : sheet.labels)
            texts << label.text;
        // A row may list just some of the sheet's labels; the rest of the texts are not compared.
        for (const QString &label : labels)
            QVERIFY2(texts.contains(label), qPrintable(texts.join(" | ")));
        // At 600 DPI, 15 mm is 354.3 dots, so a ruled strip must be at least 354 dots wide.
        const int leastWidth = qRound(15 / 25.4 * dpi);
        for (int i = 0; i < int(sheet.strips.size()); ++i) {
            const SheetStrip &strip = sheet.strips[i];
            QCOMPARE(strip.plan.step, steps[i]);
            QCOMPARE(strip.blank(), steps[i] < 2);
            // Inside the printable area, at least 15 mm wide, and clear of
            // the strip beside it and of the row below.
            const int64_t right = strip.left + (strip.blank() ? 0 : lineX(strip.plan, strip.plan.lastLine));
            // right is the dot of the last line itself, so it must stay below the width. top +
            // lineLength is one past the last dot and may equal the height.
            QVERIFY(strip.left >= 0 && right < letter.width() && strip.top + strip.plan.lineLength <= letter.height());
            // The width counts both end lines, hence the + 1. A blank strip has no last line to
            // measure to.
            if (!strip.blank())
                QVERIFY2(right - strip.left + 1 >= leastWidth, qPrintable(QString::number(right - strip.left + 1)));
            QVERIFY(strip.plan.lineLength >= dpi); // an inch of lines at least
            if (i + 1 < int(sheet.strips.size())) {
                const SheetStrip &next = sheet.strips[i + 1];
                // Strips with the same top share a row and must not touch. Otherwise the next
                // strip starts a new row, and the gap must exceed three text heights, room for a
                // label of three lines.
                if (next.top == strip.top)
                    QVERIFY(right < next.left);
                else
                    QVERIFY(strip.top + strip.plan.lineLength < next.top - 3 * sheet.labels.back().textHeight);
            }
        }
        QVERIFY2(texts.contains(QString("Test sheet: %1 DPI, Letter paper").arg(dpi)), qPrintable(texts.join(" | ")));
    }

    void testSheetReadBackFromPdf_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<Paper>("paper");
        QTest::addRow("600 dpi Letter portrait") << 600 << Orientation::Portrait << Paper::Letter;
        QTest::addRow("300 dpi A4 portrait, 200 lpi blank") << 300 << Orientation::Portrait << Paper::A4;
        // 1000 / 150 truncates to 6, so this sheet also covers a strip printed at another density
        // than the one asked for.
        QTest::addRow("1000 dpi Letter landscape") << 1000 << Orientation::Landscape << Paper::Letter;
        // The finer strips: 300, 400 and 600 LPI; up to 1200 LPI.
        QTest::addRow("1200 dpi A4 portrait") << 1200 << Orientation::Portrait << Paper::A4;
        QTest::addRow("2400 dpi Letter portrait") << 2400 << Orientation::Portrait << Paper::Letter;
        // Tenths of an inch are 7.5 dots: ticks fall on the rounded dots.
        QTest::addRow("75 dpi A4 landscape, all blank") << 75 << Orientation::Landscape << Paper::A4;
    }

    // The PDF is read back at the resolution it was printed for, so one raster dot stands for one
    // printed dot and lines can be compared without any tolerance for scaling.
    void testSheetReadBackFromPdf()
    {
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(Paper, paper);
        QTemporaryDir dir;
        const QString file = dir.filePath("test-sheet.pdf");
        const Printed printed = printTestSheet(file, dpi, orientation, paper);
        QString error;
        const DotRaster page = rasterisePdf(file, dpi, &error);
        // A failed read is reported through the error text, so this has to come before the page is
        // used.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The page is the paper exactly, not Qt's whole points.
        QSizeF paperDots = paperPoints(paper) * dpi / 72;
        // paperPoints() gives the upright paper, so its sides are swapped for landscape.
        if (orientation == Orientation::Landscape)
            paperDots.transpose();
        // poppler makes a part dot a whole one.
        const QSize sheetDots(int(std::ceil(paperDots.width() - 1e-6)), int(std::ceil(paperDots.height() - 1e-6)));
        // A4 at 300 DPI is 2480.3 x 3507.9 dots and so 2481 x 3508. The 1e-6 taken off before
        // rounding up keeps a whole number such as 5100 from becoming 5101 through floating-point
        // error.
        QCOMPARE(QSize(page.width(), page.height()), sheetDots);
        const QRect printable = printed.layout.paintRectPixels(dpi);
        // The printable area's corner moves the sheet's own coordinates onto the full page.
        const QString mismatch = checkTestSheet(page, printed.sheet, printable.left(), printable.top());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // The labels print too: ink in the title's box.
        const auto titleLabel = std::find_if(printed.sheet.labels.begin(), printed.sheet.labels.end(),
                                             [](const SheetLabel &l) { return l.text.startsWith("Test sheet: "); });
        QVERIFY(titleLabel != printed.sheet.labels.end());
        const QRect title = titleLabel->box.translated(printable.topLeft());
        // The shapes of the letters are not compared; one dark dot in the box is enough. QRect's
        // right() and bottom() are inclusive, hence the <= in both loops.
        int ink = 0;
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= std::min(title.right(), page.width() - 1); ++x)
                ink += page.dark(x, y);
        QVERIFY2(ink > 0, "the title did not print");
    }

    void everyCopyIsTheSameSheet()
    {
        RecordingPrinter printer;
        SelectedPrinter chosen;
        chosen.sheet = SheetKind::TestSheet;
        runPrintJob(chosen.request(LpiChoice::Lpi200, 600, 3), *printer.target());
        const auto documents = printer.documents();
        QCOMPARE(int(documents.size()), 3);
        for (const auto &doc : documents)
            QVERIFY(doc.lines == documents[0].lines);
        // Laid out and painted once, for every copy.
        QCOMPARE(printer.documentsMade(), 1);
        // Three empty documents would also equal each other, so this asks for more than 600
        // recorded lines.
        QVERIFY(documents[0].lines.size() > 3 * 200);
    }

    void testSheetNeedsAResolution()
    {
        RecordingPrinter printer;
        SelectedPrinter chosen;
        chosen.sheet = SheetKind::TestSheet;
        // If nothing is thrown, QFAIL ends the test as failed. An exception of another type is not
        // caught here, so the refusal has to be a PrintError.
        try {
            runPrintJob(chosen.request(LpiChoice::Lpi100, 0, 1), *printer.target());
            QFAIL("printed a test sheet at 0 DPI");
        } catch (const PrintError &e) {
            QVERIFY2(QString(e.what()).startsWith("A printer resolution of 0 DPI cannot print a test sheet."), e.what());
        }
        // The refusal has to come before the first document goes out, not halfway through the job.
        QCOMPARE(printer.sends(), 0);
    }

    void gratingOnA4_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<int>("lines");
        QTest::addRow("100 lpi portrait: 8.27 in across") << LpiChoice::Lpi100 << 600 << Orientation::Portrait << 827;
        QTest::addRow("200 lpi landscape: 11.69 in across") << LpiChoice::Lpi200 << 600 << Orientation::Landscape << 2339;
    }

    void gratingOnA4()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(int, lines);
        QTemporaryDir dir;
        SelectedPrinter printer;
        printer.fileName = dir.filePath("a4.pdf");
        printer.orientation = orientation;
        printer.paper = Paper::A4;
        printNow(printer, lpi, dpi, 1);
        const RulingPlan plan = makeRulingPlan(lpi, dpi, orientation, Paper::A4);
        // lastLine is an index from 0, so the count is one more.
        QCOMPARE(plan.lastLine + 1, lines);
        QString error;
        const DotRaster page = rasterisePdf(printer.fileName, dpi, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A4 exactly, 595.276 x 841.89 pt, is 4960.6 x 7015.7 dots at 600
        // DPI; Qt alone writes 595 x 842, 4958 x 7017.
        const QSize a4 = orientation == Orientation::Portrait ? QSize(4961, 7016) : QSize(7016, 4961);
        QCOMPARE(QSize(page.width(), page.height()), a4);
        // The origin is 0, 0 because the grating is expected to start at the corner of the paper,
        // unlike the test sheet, which is offset by the printable area.
        const QString mismatch = checkRuling(page, {plan, 0, 0});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

// Painting the labels needs fonts, so this test runs with a GUI application object.
QTEST_MAIN(TestTheSheet)
#include "test_sheet.moc"
