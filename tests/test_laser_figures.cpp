/*
 * Checks the laser arithmetic and its wording against tables of expected results, without opening
 * a window. A step in dots and a resolution become a printed period, the period becomes spot
 * distances on a wall, and a measured spot is turned back into a period or a wavelength. Each test
 * runs once for every row of the function of the same name ending in _data. Periods are in
 * micrometres, wavelengths in nanometres, and spots and walls in millimetres; an expected -1 means
 * that there must be no figure.
 */
#include "grating/laser_figures.h"

#include <QTest>

namespace {

// The figures are measured with a ruler on a wall: a thousandth of a
// millimetre, or of a micrometre or nanometre, is far below that.
constexpr double kClose = 1e-4;

// An absolute tolerance, because QCOMPARE on doubles asks for far more digits than the six
// decimals in the tables. A result that is not a number fails here, as its comparison is false.
bool near(double a, double b)
{
    return std::abs(a - b) < kClose;
}

} // namespace

// Where a pointer's orders land, and what a measured spot implies, against
// figures worked out apart from the code under test: python3's
// L * math.tan(math.asin(m * lam / d)) for the spots, and
// m * lam / math.sin(math.atan(x / L)) for the inverse.
class TestLaserFigures : public QObject
{
    Q_OBJECT

private slots:
    // The ordinary rows cover common gratings, three lasers and two walls; the ones added singly
    // cover a scaled print and orders that cannot exist.
    void ordersOnTheWall_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("nanometres");
        QTest::addColumn<double>("wall");
        // Orders 1, 2, 3 in mm from the middle; -1 where the order does not exist.
        QTest::addColumn<QList<double>>("spots");
        // `lpi` only names the row. What is tested is `step`, the dots from line to line, which
        // must equal dpi / lpi: 600 / 100 = 6.
        struct Row {
            int lpi, step, dpi;
            double nm, wall;
            QList<double> spots;
        };
        // First row: 6 × 25400 / 600 = 254 µm, sin θ = 0.65 / 254 = 0.002559, so 2.559 mm at 1 m.
        // The orders are not plain multiples of the first: in the last row three times 92.169 is
        // 276.508, while the third order lands at 277.558.
        const Row rows[] = {
            {100, 6, 600, 650, 1000, {2.559063, 5.118177, 7.677392}},
            {100, 6, 600, 650, 3000, {7.677190, 15.354532, 23.032175}},
            {100, 6, 600, 532, 1000, {2.094493, 4.189013, 6.283589}},
            {100, 6, 600, 532, 3000, {6.283478, 12.567039, 18.850766}},
            {100, 6, 600, 405, 1000, {1.594490, 3.188993, 4.783519}},
            {100, 6, 600, 405, 3000, {4.783471, 9.566978, 14.350558}},
            {150, 4, 600, 650, 1000, {3.838611, 7.677392, 11.516512}},
            {150, 4, 600, 650, 3000, {11.515833, 23.032175, 34.549535}},
            {150, 4, 600, 532, 1000, {3.141748, 6.283589, 9.425616}},
            {150, 4, 600, 532, 3000, {9.425243, 18.850766, 28.276847}},
            {150, 4, 600, 405, 1000, {2.391739, 4.783519, 7.175382}},
            {150, 4, 600, 405, 3000, {7.175217, 14.350558, 21.526145}},
            {200, 3, 600, 650, 1000, {5.118177, 10.236757, 15.356141}},
            {200, 3, 600, 650, 3000, {15.354532, 30.710270, 46.068423}},
            {200, 3, 600, 532, 1000, {4.189013, 8.378247, 12.567922}},
            {200, 3, 600, 532, 3000, {12.567039, 25.134740, 37.703765}},
            {200, 3, 600, 405, 1000, {3.188993, 6.378082, 9.567367}},
            {200, 3, 600, 405, 3000, {9.566978, 19.134247, 28.702101}},
            {400, 3, 1200, 650, 1000, {10.236757, 20.476733, 30.723151}},
            {400, 3, 1200, 650, 3000, {30.710270, 61.430198, 92.169453}},
            {400, 3, 1200, 532, 1000, {8.378247, 16.758258, 25.141801}},
            {400, 3, 1200, 532, 3000, {25.134740, 50.274775, 75.425402}},
            {400, 3, 1200, 405, 1000, {6.378082, 12.756943, 19.137362}},
            {400, 3, 1200, 405, 3000, {19.134247, 38.270830, 57.412085}},
            {1200, 2, 2400, 650, 3000, {92.169453, 184.600462, 277.558309}},
        };
        for (const Row &r : rows)
            QTest::addRow("%d lpi, %g nm, %g m", r.lpi, r.nm, r.wall / 1000)
                << r.step << r.dpi << 1.0 << r.nm << r.wall << r.spots;
        // 127 µm printed 0.4 % small: 126.492 µm.
        QTest::addRow("200 lpi measured 0.996, red at 3 m")
            << 3 << 600 << 0.996 << 650.0 << 3000.0 << QList<double>{15.416198, 30.833618, 46.253481};
        // 1.5 µm: sin θ of the third order would be 1.3.
        QTest::addRow("1.5 um, no third order") << 3 << 50800 << 1.0 << 650.0 << 3000.0
                                                << QList<double>{1442.467107, 5211.594217, -1};
        // 1.25 µm and 625 nm: the second order's sin θ is exactly 1, along the grating.
        QTest::addRow("second order at exactly 90 degrees") << 5 << 101600 << 1.0 << 625.0 << 1000.0
                                                            << QList<double>{577.350269, -1, -1};
    }

    // Takes the period from printedPeriodMicrons instead of the table, so an error in either
    // function shows. The number of orders asked for is the number of spots listed.
    void ordersOnTheWall()
    {
        QFETCH(int, step);
        QFETCH(int, dpi);
        QFETCH(double, scale);
        QFETCH(double, nanometres);
        QFETCH(double, wall);
        QFETCH(QList<double>, spots);
        const QList<DiffractionOrder> orders =
            diffractionOrders(printedPeriodMicrons(step, dpi, scale), nanometres, wall, int(spots.size()));
        // A mismatch ends the test here, before the loop indexes `orders` by the length of
        // `spots`.
        QCOMPARE(orders.size(), spots.size());
        for (int i = 0; i < spots.size(); ++i) {
            QCOMPARE(orders[i].order, i + 1);
            // An impossible order keeps its place in the list with `exists` false, so later code
            // can still count by position. A sin θ of exactly 1 counts as impossible too, since
            // the tangent has no finite value there. The distance is compared only for orders that
            // exist.
            QCOMPARE(orders[i].exists, spots[i] >= 0);
            if (spots[i] >= 0)
                QVERIFY2(near(orders[i].millimetres, spots[i]),
                         qPrintable(QString("order %1: %2 mm, %3 expected").arg(i + 1).arg(orders[i].millimetres, 0, 'f', 6).arg(spots[i])));
        }
    }

    // Each row spoils one of three otherwise good values, so a missing check on any of them shows
    // by itself.
    void noFiguresWithoutLengths_data()
    {
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("nanometres");
        QTest::addColumn<double>("wall");
        QTest::addRow("no period") << 0.0 << 650.0 << 3000.0;
        QTest::addRow("no light") << 127.0 << 0.0 << 3000.0;
        QTest::addRow("no wall") << 127.0 << 650.0 << 0.0;
        QTest::addRow("a wall behind") << 127.0 << 650.0 << -3000.0;
    }

    void noFiguresWithoutLengths()
    {
        QFETCH(double, period);
        QFETCH(double, nanometres);
        QFETCH(double, wall);
        // Unusable input gives an empty list, unlike an order that is merely too steep, which
        // stays in the list marked as not existing.
        QVERIFY(diffractionOrders(period, nanometres, wall).isEmpty());
    }

    void periodFromAMeasuredSpot_data()
    {
        QTest::addColumn<double>("spot");
        QTest::addColumn<double>("wall");
        QTest::addColumn<double>("nanometres");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("period"); // -1: none
        // θ = atan(15.4 / 3000), sin θ = 0.0051333, and 0.65 / 0.0051333 = 126.625 µm. The spot
        // was rounded to a tenth of a millimetre, which is why this is not 127.
        QTest::addRow("200 lpi, red, 15.4 mm at 3 m") << 15.4 << 3000.0 << 650.0 << 1 << 126.625045;
        // The order multiplies the wavelength: 2 × 0.65 / 0.0102328 = 127.04 µm.
        QTest::addRow("second order 30.7 mm at 3 m") << 30.7 << 3000.0 << 650.0 << 2 << 127.042482;
        QTest::addRow("400 lpi, green, 8.4 mm at 1 m") << 8.4 << 1000.0 << 532.0 << 1 << 63.335568;
        // Far off the small-angle rule (x / L would say 1.3 µm).
        QTest::addRow("steep: 500 mm at 1 m") << 500.0 << 1000.0 << 650.0 << 1 << 1.453444;
        // A spot at the middle has sin θ = 0, which would mean dividing by zero; no value is
        // expected, not an infinite period.
        QTest::addRow("no spot measured") << 0.0 << 3000.0 << 650.0 << 1 << -1.0;
        // Order 0 is the undeflected beam, which lands at the middle whatever the period, so it
        // tells nothing about the grating.
        QTest::addRow("no order 0") << 15.4 << 3000.0 << 650.0 << 0 << -1.0;
    }

    void periodFromAMeasuredSpot()
    {
        QFETCH(double, spot);
        QFETCH(double, wall);
        QFETCH(double, nanometres);
        QFETCH(int, order);
        QFETCH(double, period);
        const std::optional<double> found = periodFromSpot(spot, wall, nanometres, order);
        // The sign of the expected figure decides whether there must be a value, so the -1 itself
        // is never compared as a length.
        QCOMPARE(found.has_value(), period >= 0);
        if (found)
            QVERIFY2(near(*found, period), qPrintable(QString::number(*found, 'f', 6)));
    }

    void wavelengthFromAMeasuredSpot_data()
    {
        QTest::addColumn<double>("spot");
        QTest::addColumn<double>("wall");
        QTest::addColumn<double>("period");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("nanometres"); // -1: none
        // sin(atan(12.6 / 3000)) = 0.0042, and 127000 nm × 0.0042 = 533.4 nm.
        QTest::addRow("127 um, 12.6 mm at 3 m: green") << 12.6 << 3000.0 << 127.0 << 1 << 533.395295;
        // The second order divides by 2: 127000 × 0.0063665 / 2 = 404.3 nm.
        QTest::addRow("127 um, second order 19.1 mm: violet") << 19.1 << 3000.0 << 127.0 << 2 << 404.275140;
        QTest::addRow("127 um, 9.6 mm at 3 m: violet") << 9.6 << 3000.0 << 127.0 << 1 << 406.397919;
        // sin(atan(2)) = 0.894, so 894 nm; the plain ratio x / L would give 2000 nm, longer than
        // the period itself.
        QTest::addRow("steep: 2 m at 1 m, 1 um") << 2000.0 << 1000.0 << 1.0 << 1 << 894.427191;
        QTest::addRow("no period") << 12.6 << 3000.0 << 0.0 << 1 << -1.0;
        QTest::addRow("no wall") << 12.6 << 0.0 << 127.0 << 1 << -1.0;
    }

    void wavelengthFromAMeasuredSpot()
    {
        QFETCH(double, spot);
        QFETCH(double, wall);
        QFETCH(double, period);
        QFETCH(int, order);
        QFETCH(double, nanometres);
        // The third argument is the period in micrometres here, but the wavelength in nanometres
        // in periodFromSpot. Both are doubles, so the compiler does not notice a mix-up.
        const std::optional<double> found = wavelengthFromSpot(spot, wall, period, order);
        QCOMPARE(found.has_value(), nanometres >= 0);
        if (found)
            QVERIFY2(near(*found, nanometres), qPrintable(QString::number(*found, 'f', 6)));
    }

    void words_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("red");
        QTest::addColumn<QStringList>("orders");
        // The very high resolutions in the rows below only serve to reach tiny periods from whole
        // dots.
        QTest::addRow("200 lpi") << 3 << 600 << "red pointer at 3 m: first order 15.4 mm"
                                 << QStringList{"First order: 15.4 mm", "Second order: 30.7 mm", "Third order: 46.1 mm"};
        // 9 × 25400 / 254000 = 0.9 µm: sin θ is 0.722 for the first order, but would be 1.44 for
        // the second.
        QTest::addRow("0.9 um") << 9 << 254000 << "red pointer at 3 m: first order 3132.6 mm"
                                << QStringList{"First order: 3132.6 mm", "Second order: none, the lines are too close for it",
                                               "Third order: none, the lines are too close for it"};
        // At 0.5 µm even the first order would need sin θ = 1.3, so the short wording drops the
        // distance and the wall.
        QTest::addRow("0.5 um") << 5 << 254000 << "red pointer: no first order"
                                << QStringList{"First order: none, the lines are too close for it",
                                               "Second order: none, the lines are too close for it",
                                               "Third order: none, the lines are too close for it"};
    }

    void words()
    {
        QFETCH(int, step);
        QFETCH(int, dpi);
        QFETCH(QString, red);
        QFETCH(QStringList, orders);
        // With no scale given, the period is that of a print at true size: 3 dots at 600 DPI make
        // 127 µm.
        const double period = printedPeriodMicrons(step, dpi);
        QCOMPARE(redPointerWords(period), red);
        QStringList said;
        // No count is passed, so comparing the whole list also checks that three orders are the
        // default. The header's red laser and wall constants must agree with what redPointerWords
        // assumes, as both texts give 15.4 mm for the first row.
        for (const DiffractionOrder &order : diffractionOrders(period, kRedNanometres, kWallMillimetres))
            said << orderWords(order);
        QCOMPARE(said, orders);
    }
};

// Needs only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestLaserFigures)
#include "test_laser_figures.moc"
