#include "print_error.h"

#include <QCoreApplication>
#include <QString>

namespace {

struct TPrintWords {
    Q_DECLARE_TR_FUNCTIONS(TPrintCommand)
};

constexpr int32_t kLeastStep = 2;
constexpr TLpiChoice kChoices[] = {TLpiChoice::Lpi100, TLpiChoice::Lpi150, TLpiChoice::Lpi200};

} // namespace

EPrintError::EPrintError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

int32_t LeastGratingDpi(TLpiChoice lpi)
{
    return kLeastStep * static_cast<int32_t>(lpi);
}

void CheckRulingPlan(const TRulingPlan &plan, TLpiChoice lpi, int32_t dpi)
{
    if (plan.Step >= kLeastStep)
        return;
    const int lines = static_cast<int>(lpi);
    QString message = plan.Step == 1
        ? TPrintWords::tr("A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines "
                          "would touch and print as solid black.")
        : TPrintWords::tr("A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines "
                          "would not spread across the page.");
    message = message.arg(dpi).arg(lines);
    // Offer a coarser grating only where one would print at this resolution.
    int coarser = 0;
    for (TLpiChoice choice : kChoices) {
        if (choice < lpi && dpi >= LeastGratingDpi(choice))
            coarser = static_cast<int>(choice);
    }
    message += QLatin1Char(' ');
    message += coarser ? TPrintWords::tr("Enter the resolution of your printer, at least %1 DPI, or choose %2 LPI.")
                             .arg(LeastGratingDpi(lpi))
                             .arg(coarser)
                       : TPrintWords::tr("Enter the resolution of your printer, at least %1 DPI.").arg(LeastGratingDpi(lpi));
    throw EPrintError(message);
}
