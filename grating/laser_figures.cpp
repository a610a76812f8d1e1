/*
 * Applies the grating equation in both directions, from a line period to the spots on a wall and
 * from a measured spot back to the period or wavelength, and words the results. Unusable input
 * yields an empty or zero result instead of an error, and these chain: a zero period gives no
 * orders, and no orders give an empty text.
 */
#include "laser_figures.h"

#include "grating/paper.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

struct LaserWords {
    Q_DECLARE_TR_FUNCTIONS(LaserFigures)
};

constexpr double kNanometresPerMicron = 1000;

// Group separators are switched off on top of the locale's other number options, so 1442.5 is not
// shown as 1,442.5.
QString millimetres(double mm)
{
    // A spot metres away is still read off a tape in millimetres.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(mm, 'f', 1);
}

} // namespace

// Six dots at 600 DPI are 6 * 25400 / 600 = 254 micrometres before scaling. A step or resolution
// that is not positive gives 0, which diffractionOrders() answers with an empty list.
double printedPeriodMicrons(int step, int dotsPerInch, double scale)
{
    if (step <= 0 || dotsPerInch <= 0)
        return 0;
    return double(step) * kMicronsPerInch / dotsPerInch * scale;
}

// The sine grows in proportion to the order, so once one order is missing the higher ones are too.
// A 1.5 micrometre period at 650 nm gives sines of 0.43, 0.87 and 1.3: two spots and no third.
// Missing orders stay in the list, with `exists` false.
QList<DiffractionOrder> diffractionOrders(double periodMicrons, double wavelengthNanometres,
                                          double wallMillimetres, int count)
{
    QList<DiffractionOrder> orders;
    // Written as a negated "all positive" so that NaN is turned away as well.
    if (!(periodMicrons > 0 && wavelengthNanometres > 0 && wallMillimetres > 0))
        return orders;
    const double ratio = wavelengthNanometres / (periodMicrons * kNanometresPerMicron);
    for (int m = 1; m <= count; ++m) {
        DiffractionOrder order;
        order.order = m;
        const double sine = m * ratio;
        // At sin θ = 1 the light runs along the grating and never meets the wall.
        order.exists = sine < 1;
        // asin() has no real value above 1, so a missing order keeps its distance of 0.
        if (order.exists)
            order.millimetres = wallMillimetres * std::tan(std::asin(sine));
        orders << order;
    }
    return orders;
}

// With the spot at 3000 mm and the wall at 4000 mm the hypotenuse is 5000 and the sine 0.6, so 650
// nm in the first order means 650 / 0.6 = 1083 nm, returned as 1.083 micrometres.
std::optional<double> periodFromSpot(double spotMillimetres, double wallMillimetres, double wavelengthNanometres,
                                     int order)
{
    if (!(spotMillimetres > 0 && wallMillimetres > 0 && wavelengthNanometres > 0) || order < 1)
        return std::nullopt;
    // sin θ from the two legs of the triangle, without an angle in between.
    const double sine = spotMillimetres / std::hypot(spotMillimetres, wallMillimetres);
    return order * wavelengthNanometres / sine / kNanometresPerMicron;
}

// The same triangle solved for the wavelength: a sine of 0.6 and a period of 1 micrometre give 600
// nm in the first order, 300 nm in the second.
std::optional<double> wavelengthFromSpot(double spotMillimetres, double wallMillimetres, double periodMicrons,
                                         int order)
{
    if (!(spotMillimetres > 0 && wallMillimetres > 0 && periodMicrons > 0) || order < 1)
        return std::nullopt;
    const double sine = spotMillimetres / std::hypot(spotMillimetres, wallMillimetres);
    return periodMicrons * kNanometresPerMicron * sine / order;
}

QString redPointerWords(double periodMicrons)
{
    const QList<DiffractionOrder> orders = diffractionOrders(periodMicrons, kRedNanometres, kWallMillimetres, 1);
    // Empty when the period is not positive; first() needs an element.
    if (orders.isEmpty())
        return {};
    return orders.first().exists
        ? LaserWords::tr("red pointer at 3 m: first order %1 mm").arg(millimetres(orders.first().millimetres))
        : LaserWords::tr("red pointer: no first order");
}

QString measuredScaleWords(double scale)
{
    if (scale == 1)
        return {};
    return LaserWords::tr("measured scale %1").arg(QLocale().toString(scale, 'f', 3));
}

// Existence is tested first, because a missing order's distance is only a placeholder. The first
// three orders have whole sentences of their own for translators, and others go by number.
QString orderWords(const DiffractionOrder &order)
{
    if (!order.exists) {
        switch (order.order) {
        case 1: return LaserWords::tr("First order: none, the lines are too close for it");
        case 2: return LaserWords::tr("Second order: none, the lines are too close for it");
        case 3: return LaserWords::tr("Third order: none, the lines are too close for it");
        default: return LaserWords::tr("Order %1: none, the lines are too close for it").arg(order.order);
        }
    }
    const QString mm = millimetres(order.millimetres);
    switch (order.order) {
    case 1: return LaserWords::tr("First order: %1 mm").arg(mm);
    case 2: return LaserWords::tr("Second order: %1 mm").arg(mm);
    case 3: return LaserWords::tr("Third order: %1 mm").arg(mm);
    default: return LaserWords::tr("Order %1: %2 mm").arg(order.order).arg(mm);
    }
}
