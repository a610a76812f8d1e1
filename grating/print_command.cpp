#include "print_command.h"

#include "grating/printer_service.h"

#include <limits>

namespace {

constexpr int32_t kLeastStep = 2;

int clampToInt(int64_t v)
{
    // Beyond this a line is far outside any page; keep it there without overflow.
    constexpr int64_t far = std::numeric_limits<int>::max();
    return static_cast<int>(v > far ? far : (v < -far ? -far : v));
}

} // namespace

int32_t LeastGratingDpi(TLpiChoice lpi)
{
    return kLeastStep * static_cast<int32_t>(lpi);
}

void CheckRulingPlan(const TRulingPlan &plan, TLpiChoice lpi, int32_t dpi)
{
    if (plan.Step >= kLeastStep)
        return;
    const int32_t lines = static_cast<int32_t>(lpi);
    throw EPrintError("A printer resolution of " + std::to_string(dpi) + " DPI is too low for a grating of "
                      + std::to_string(lines) + " lines per inch: the lines would "
                      + (plan.Step == 1 ? "touch and print as solid black." : "not spread across the page.")
                      + " Enter the resolution of your printer, at least " + std::to_string(LeastGratingDpi(lpi))
                      + " DPI, or choose fewer lines per inch.");
}

void PrintGrating(TPrinterService &printer, TLpiChoice lpi, int32_t dpi, int32_t copies)
{
    const TRulingPlan plan = MakeRulingPlan(lpi, dpi, printer.Orientation());

    printer.SetPenWidth(1);
    printer.SetPenColor(clBlack);

    if (copies <= 0)
        return;
    CheckRulingPlan(plan, lpi, dpi);

    for (int32_t copy = 0; copy < copies; ++copy) {
        printer.BeginDoc(dpi);
        for (int32_t j = 0; j <= plan.LastLine; ++j) {
            const int x = clampToInt(LineX(plan, j));
            printer.MoveTo(x, 0);
            printer.LineTo(x, plan.LineLength);
        }
        printer.EndDoc();
    }
}
