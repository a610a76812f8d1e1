#include "grating_summary.h"

#include "grating/print_command.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

struct TSummaryWords {
    Q_DECLARE_TR_FUNCTIONS(TGratingSummary)
};

} // namespace

QString DescribeGrating(TLpiChoice lpi, int32_t dpi, TOrientation orientation, TPaper paper)
{
    const TRulingPlan plan = MakeRulingPlan(lpi, dpi, orientation, paper);
    try {
        CheckRulingPlan(plan, lpi, dpi);
    } catch (const EPrintError &e) {
        return QString::fromStdString(e.what());
    }
    const int asked = static_cast<int>(lpi);
    const double achieved = double(dpi) / plan.Step;
    const double inches = double(LineX(plan, plan.LastLine)) / dpi;
    const QString rate = int64_t(plan.Step) * asked == dpi
        ? TSummaryWords::tr("exactly %1 lines per inch").arg(asked)
        : TSummaryWords::tr("%1 lines per inch (not %2)").arg(QLocale().toString(achieved, 'f', 1)).arg(asked);
    return TSummaryWords::tr("%1 DPI, %2 LPI: lines every %3 dots, %4, %5 lines over %6 in")
        .arg(dpi)
        .arg(asked)
        .arg(plan.Step)
        .arg(rate)
        .arg(int64_t(plan.LastLine) + 1)
        .arg(QLocale().toString(inches, 'f', 2));
}

namespace {

// The printer's dots that a line one dot wide at `dpi`, `x` dots from the
// edge, covers at `printerDpi`: every dot whose centre falls inside it.
std::pair<int64_t, int64_t> coveredDots(int64_t x, int64_t dpi, int64_t printerDpi)
{
    auto firstCentreAtOrAfter = [&](int64_t edge) {
        // ceil((2 * edge * printerDpi - dpi) / (2 * dpi)), for positive values
        const int64_t num = 2 * edge * printerDpi - dpi;
        const int64_t den = 2 * dpi;
        return num >= 0 ? (num + den - 1) / den : -((-num) / den);
    };
    return {firstCentreAtOrAfter(x), firstCentreAtOrAfter(x + 1)};
}

} // namespace

TResolutionMismatch CheckPrinterResolution(TLpiChoice lpi, int32_t dpi, const TPrinterResolution &printer)
{
    TResolutionMismatch mismatch;
    if (!printer.IsReported() || printer.Supports(dpi))
        return mismatch;
    const TRulingPlan plan = MakeRulingPlan(lpi, dpi, TOrientation::Portrait);
    if (plan.Step < 2)
        return mismatch; // refused anyway, with its own words
    mismatch.Applies = true;
    mismatch.PrinterDpi = printer.Default > 0 ? printer.Default : printer.Supported.last();

    const int asked = static_cast<int>(lpi);
    auto exact = [asked](int r) { return r % asked == 0 && r / asked >= 2; };
    if (exact(mismatch.PrinterDpi)) {
        mismatch.Suggested = mismatch.PrinterDpi;
    } else {
        for (int r : printer.Supported) {
            if (exact(r) && (!mismatch.Suggested || std::abs(r - dpi) < std::abs(mismatch.Suggested - dpi)))
                mismatch.Suggested = r;
        }
    }

    // Lay one inch of lines onto the printer's dots and see what they make.
    const int64_t printerDpi = mismatch.PrinterDpi;
    int lines = 0, lost = 0, runs = 0;
    int64_t widest = 0, narrowest = INT64_MAX, widestGap = 0, narrowestGap = INT64_MAX;
    int64_t runStart = 0, runEnd = INT64_MIN, lastEnd = INT64_MIN;
    auto closeRun = [&] {
        if (runEnd == INT64_MIN)
            return;
        ++runs;
        widest = std::max(widest, runEnd - runStart);
        narrowest = std::min(narrowest, runEnd - runStart);
        if (lastEnd != INT64_MIN) {
            widestGap = std::max(widestGap, runStart - lastEnd);
            narrowestGap = std::min(narrowestGap, runStart - lastEnd);
        }
        lastEnd = runEnd;
    };
    for (int32_t j = 0; j <= std::min(plan.LastLine, int32_t(asked)); ++j, ++lines) {
        const auto [first, end] = coveredDots(LineX(plan, j), dpi, printerDpi);
        if (end <= first) {
            ++lost;
            continue;
        }
        if (runEnd != INT64_MIN && first <= runEnd) {
            runEnd = std::max(runEnd, end); // touches the line before: they print as one
            continue;
        }
        closeRun();
        runStart = first;
        runEnd = end;
    }
    closeRun();
    const double inches = double(LineX(plan, std::min(plan.LastLine, int32_t(asked)))) / dpi;
    const int perInch = inches > 0 ? int(std::lround((runs - 1) / inches)) : runs;

    const QString width = widest == narrowest
        ? TSummaryWords::tr("%n printer dots wide", nullptr, int(widest))
        : TSummaryWords::tr("unevenly %1 to %2 printer dots wide").arg(narrowest).arg(widest);
    QString spacing;
    if (runs + lost < lines || lost > 0)
        spacing = TSummaryWords::tr("with neighbouring lines running together or lost, about %1 lines per inch "
                                    "instead of %2")
                      .arg(perInch)
                      .arg(asked);
    else if (widestGap != narrowestGap)
        spacing = TSummaryWords::tr("unevenly spaced, %1 to %2 dots apart").arg(narrowestGap).arg(widestGap);
    else
        spacing = TSummaryWords::tr("%1 lines per inch").arg(perInch);
    mismatch.Effect = TSummaryWords::tr("This printer prints at %1 DPI, not %2: its lines would come out %3, %4.")
                          .arg(printerDpi)
                          .arg(dpi)
                          .arg(width, spacing);
    mismatch.Advice = mismatch.Suggested
        ? TSummaryWords::tr("Type %1 DPI to print exactly %2 lines per inch on it.").arg(mismatch.Suggested).arg(asked)
        : lpi == TLpiChoice::Lpi100
        ? TSummaryWords::tr("None of its resolutions gives exactly 100 lines per inch; choose another printer.")
        : TSummaryWords::tr("None of its resolutions gives exactly %1 lines per inch; choose fewer lines per inch "
                            "or another printer.")
              .arg(asked);
    return mismatch;
}
