#pragma once

#include <QList>
#include <QString>

#include <optional>

// What a laser pointer shows through a grating on a wall, from
// d · sin θ = m · λ: the period d of the lines, the wavelength λ, the order
// m and the distance L from the grating to the wall. Lengths in the units a
// person measures them in: the period in micrometres, the wavelength in
// nanometres, the wall's distance and the spots' in millimetres.

// The pointers a class has at hand.
constexpr double kRedNanometres = 650;
constexpr double kGreenNanometres = 532;
constexpr double kVioletNanometres = 405;
constexpr double kWallMillimetres = 3000;

// The period of `step` dots at `dotsPerInch`, in micrometres, times the scale
// the printer was measured to print at (1 where it was not measured).
double printedPeriodMicrons(int step, int dotsPerInch, double scale = 1);

struct DiffractionOrder {
    int order = 0;
    // False where m · λ / d reaches 1: the light of this order does not leave the grating.
    bool exists = false;
    // From the middle spot (order 0) to this order's spot, on a wall square to the beam.
    double millimetres = 0;
};

// Orders 1 to `count` on the wall. Empty when a length is not positive.
QList<DiffractionOrder> diffractionOrders(double periodMicrons, double wavelengthNanometres,
                                          double wallMillimetres, int count = 3);

// The inverse: the spot of order `order` measured `spotMillimetres` from the
// middle, on a wall `wallMillimetres` away. The period that light of a known
// wavelength implies, and the wavelength a known period implies; none when
// a length is not positive.
std::optional<double> periodFromSpot(double spotMillimetres, double wallMillimetres, double wavelengthNanometres,
                                     int order = 1);
std::optional<double> wavelengthFromSpot(double spotMillimetres, double wallMillimetres, double periodMicrons,
                                         int order = 1);

// The first order for a red pointer at 3 m, as the test sheet's strips say
// it: "red pointer at 3 m: first order 15.4 mm".
QString redPointerWords(double periodMicrons);

// The scale a printer was measured at, as the period's words add it:
// "measured scale 0.996"; empty for 1, a printer never measured.
QString measuredScaleWords(double scale);

// One order in words, as the preview lists them: "First order: 15.4 mm",
// "Third order: none, the lines are too close for it".
QString orderWords(const DiffractionOrder &order);
