/*
 * Checks the numbers makeRulingPlan() gives for a line density, resolution, orientation and paper:
 * the dots from one line to the next, the index of the last line and the length of a line in dots.
 * Qt Test runs a _data() function first, then its partner once a row, where QFETCH takes the
 * values by column name. The expected results are exact integers, so a change in truncation or
 * saturation shows up as a failure.
 */
#include "grating/ruling_plan.h"

#include <QTest>

// Test columns hold their values in type-erased storage, so Qt's meta-type system has to know
// these types.
Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(Paper)

class TestRulingPlan : public QObject
{
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("lastLine");
        QTest::addColumn<int>("lineLength");

        const auto P = Orientation::Portrait;
        const auto L = Orientation::Landscape;
        const auto l100 = LpiChoice::Lpi100, l150 = LpiChoice::Lpi150, l200 = LpiChoice::Lpi200;
        QTest::addRow("600 dpi 100 lpi portrait") << l100 << 600 << P << 6 << 850 << 6600;
        QTest::addRow("600 dpi 150 lpi portrait") << l150 << 600 << P << 4 << 1275 << 6600;
        QTest::addRow("600 dpi 200 lpi portrait") << l200 << 600 << P << 3 << 1700 << 6600;
        QTest::addRow("600 dpi 100 lpi landscape") << l100 << 600 << L << 6 << 1100 << 5100;
        QTest::addRow("600 dpi 150 lpi landscape") << l150 << 600 << L << 4 << 1650 << 5100;
        QTest::addRow("600 dpi 200 lpi landscape") << l200 << 600 << L << 3 << 2200 << 5100;
        // Line length follows the resolution entered: the page height in dots.
        QTest::addRow("1200 dpi portrait covers the page") << l100 << 1200 << P << 12 << 850 << 13200;
        QTest::addRow("1200 dpi landscape covers the page") << l200 << 1200 << L << 6 << 2200 << 10200;
        QTest::addRow("300 dpi portrait") << l150 << 300 << P << 2 << 1275 << 3300;
        QTest::addRow("odd dpi landscape truncates 8.5 x dpi") << l100 << 301 << L << 3 << 1100 << 2558;
        // Not a multiple: the step truncates, the count stays.
        QTest::addRow("1000 dpi 150 lpi") << l150 << 1000 << P << 6 << 1275 << 11000;
        QTest::addRow("1500 dpi 200 lpi") << l200 << 1500 << P << 7 << 1700 << 16500;
        // 50 / 100 truncates to a step of 0, yet the line count stays 850: the step alone shows
        // that the lines would coincide.
        QTest::addRow("below the lpi") << l100 << 50 << P << 0 << 850 << 550;
        QTest::addRow("just below the lpi") << l200 << 199 << L << 0 << 2200 << 1691;
        QTest::addRow("zero, an empty field") << l100 << 0 << P << 0 << 850 << 0;
        // -450 / 100 is -4.5 and becomes -4, not the -5 that rounding down would give.
        QTest::addRow("negative truncates toward zero") << l100 << -450 << P << -4 << 850 << -4950;
        QTest::addRow("negative below the lpi") << l150 << -149 << L << 0 << 1650 << -1266;
        QTest::addRow("largest five digits") << l100 << 99999 << L << 999 << 1100 << 849991;
        // Far outside what the field allows: saturates rather than wraps.
        QTest::addRow("int max") << l100 << 2147483647 << P << 21474836 << 850 << 2147483647;
        // The step still fits an int, but 8.5 times this resolution does not and stays at the
        // minimum. The value is written as a subtraction because 2147483648 is too large for an
        // int literal.
        QTest::addRow("int min") << l200 << int(-2147483647 - 1) << L << -10737418 << 2200 << int(-2147483647 - 1);
    }

    void plan()
    {
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(int, step);
        QFETCH(int, lastLine);
        QFETCH(int, lineLength);

        const RulingPlan plan = makeRulingPlan(lpi, dpi, orientation);
        QCOMPARE(plan.step, step);
        QCOMPARE(plan.lastLine, lastLine);
        QCOMPARE(plan.lineLength, lineLength);
    }

    void planFollowsThePaper_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<int>("lastLine");
        QTest::addColumn<int>("lineLength");
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        // A4 is 8.27 x 11.69 in: the lines that fit across, and the height in dots, both truncated.
        QTest::addRow("A4 100 lpi portrait") << Paper::A4 << LpiChoice::Lpi100 << 600 << P << 826 << 7015;
        // 297 mm is 11.6929 in, and 11.6929 x 1200 = 14031.5 gives 14031. The rounded 11.69 in
        // would give 14028, so work out new rows from the millimetres.
        QTest::addRow("A4 150 lpi portrait 1200 dpi") << Paper::A4 << LpiChoice::Lpi150 << 1200 << P << 1240 << 14031;
        QTest::addRow("A4 200 lpi landscape") << Paper::A4 << LpiChoice::Lpi200 << 600 << L << 2338 << 4960;
        QTest::addRow("A4 negative truncates toward zero") << Paper::A4 << LpiChoice::Lpi100 << -450 << P << 826 << -5261;
        QTest::addRow("Letter as without a paper") << Paper::Letter << LpiChoice::Lpi150 << 301 << L << 1650 << 2558;
    }

    void planFollowsThePaper()
    {
        QFETCH(Paper, paper);
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(int, lastLine);
        QFETCH(int, lineLength);
        const RulingPlan plan = makeRulingPlan(lpi, dpi, orientation, paper);
        // The step does not depend on the paper, so it has no column. The enum's value is the
        // number of lines per inch itself.
        QCOMPARE(plan.step, dpi / int(lpi));
        QCOMPARE(plan.lastLine, lastLine);
        QCOMPARE(plan.lineLength, lineLength);
    }

    void lineXNeverWraps()
    {
        const RulingPlan plan = makeRulingPlan(LpiChoice::Lpi200, 2147483647, Orientation::Landscape);
        // The product, 23622319600, needs more than 32 bits. The cast comes before the
        // multiplication so that the expected value does not overflow either.
        QCOMPARE(lineX(plan, plan.lastLine), int64_t(10737418) * 2200);
    }
};

QTEST_GUILESS_MAIN(TestRulingPlan)
#include "test_ruling_plan.moc"
