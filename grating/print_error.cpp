/*
 * Accepts a ruling whose step is at least two dots and otherwise throws a PrintError that names
 * the least workable resolution, worked out by leastGratingDpi, and a coarser grating if one fits.
 */
#include "print_error.h"

#include <QCoreApplication>
#include <QString>

namespace {

struct PrintWords {
    Q_DECLARE_TR_FUNCTIONS(PrintCommand)
};

constexpr int32_t kLeastStep = 2;
constexpr LpiChoice kChoices[] = {LpiChoice::Lpi100, LpiChoice::Lpi150, LpiChoice::Lpi200};

} // namespace

// The base class holds plain bytes: the message is stored as UTF-8, and whoever shows what() must
// decode it as such.
PrintError::PrintError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

int32_t leastGratingDpi(LpiChoice lpi)
{
    return kLeastStep * static_cast<int32_t>(lpi);
}

void checkRulingPlan(const RulingPlan &plan, LpiChoice lpi, int32_t dpi)
{
    if (plan.step >= kLeastStep)
        return;
    const int lines = static_cast<int>(lpi);
    QString message = plan.step == 1
        ? PrintWords::tr("A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines "
                          "would touch and print as solid black.")
        : PrintWords::tr("A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines "
                          "would not spread across the page.");
    message = message.arg(dpi).arg(lines);
    // Offer a coarser grating only where one would print at this resolution.
    int coarser = 0;
    // Goes from coarse to fine so that the last fit wins: at 300 DPI with 200 chosen, 100 needs
    // 200 and 150 needs 300, so 150 is offered.
    for (LpiChoice choice : kChoices) {
        if (choice < lpi && dpi >= leastGratingDpi(choice))
            coarser = static_cast<int>(choice);
    }
    message += QLatin1Char(' ');
    message += coarser ? PrintWords::tr("Enter the resolution of your printer, at least %1 DPI, or choose %2 LPI.")
                             .arg(leastGratingDpi(lpi))
                             .arg(coarser)
                       : PrintWords::tr("Enter the resolution of your printer, at least %1 DPI.").arg(leastGratingDpi(lpi));
    throw PrintError(message);
}
