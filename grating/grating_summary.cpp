/*
 * Works out what a grating would look like at a given resolution, and on a printer that prints at
 * another one, and puts both into translated sentences. Each description starts from a ruling
 * plan. The first clips the plan to the printable width, has it checked, and words either the
 * figures or the refusal. The second maps about an inch of lines onto the printer's dots, merges
 * the ones that meet, and picks its sentences from the widths and gaps that result. Nothing is
 * kept between calls.
 */
#include "grating_summary.h"

#include "grating/print_error.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Gives the free functions here a tr() of their own. The name in the macro is the context
// translations are looked up under, so changing it detaches the existing ones.
struct SummaryWords {
    Q_DECLARE_TR_FUNCTIONS(GratingSummary)
};

} // namespace

namespace {

// A rate near the one asked for, with as many decimals as it takes not to
// read as that one (60201 DPI at 100 LPI is 100.002, never "100.0 (not 100)").
QString inexactRate(double achieved, int asked)
{
    int decimals = 1;
    while (decimals < 6 && QString::number(achieved, 'f', decimals).toDouble() == double(asked))
        ++decimals;
    return QLocale().toString(achieved, 'f', decimals);
}

} // namespace

QString describeGrating(LpiChoice lpi, int32_t dpi, Orientation orientation, Paper paper, QSize printable)
{
    RulingPlan plan = makeRulingPlan(lpi, dpi, orientation, paper);
    // Only the lines that have a whole dot inside the printable area print.
    if (printable.width() > 0 && plan.step > 0)
        plan.lastLine = std::min(plan.lastLine, (printable.width() - 1) / plan.step);
    // The check sees the clipped plan, and must come before the division by the step.
    try {
        checkRulingPlan(plan, lpi, dpi);
    } catch (const PrintError &e) {
        return QString::fromStdString(e.what());
    }
    const int asked = static_cast<int>(lpi);
    const double achieved = double(dpi) / plan.step;
    const double inches = double(lineX(plan, plan.lastLine)) / dpi;
    // Exactness is decided in whole numbers, 6 * 100 == 600, since the quotient in floating point
    // could be off by a rounding. The 64-bit product cannot overflow.
    const QString rate = int64_t(plan.step) * asked == dpi
        ? SummaryWords::tr("exactly %1 lines per inch").arg(asked)
        : SummaryWords::tr("%1 lines per inch (not %2)").arg(inexactRate(achieved, asked)).arg(asked);
    return SummaryWords::tr("%1 DPI, %2 LPI: lines every %3 dots, %4, %5 lines over %6 in")
        .arg(dpi)
        .arg(asked)
        .arg(plan.step)
        .arg(rate)
        .arg(int64_t(plan.lastLine) + 1)
        .arg(QLocale().toString(inches, 'f', 2));
}

namespace {

// The printer's dots that a line one dot wide at `dpi`, `x` dots from the
// edge, covers at `printerDpi`: every dot it touches, as the raster filters
// fill shapes, so that even a line thinner than a printer dot marks one.
std::pair<int64_t, int64_t> coveredDots(int64_t x, int64_t dpi, int64_t printerDpi)
{
    // The range is half-open, its start rounded down and its end rounded up. Dot 6 at 600 DPI on a
    // 300 DPI printer gives 6 * 300 / 600 = 3 and (7 * 300 + 599) / 600 = 4, which is dot 3 alone.
    const int64_t first = x * printerDpi / dpi; // x >= 0: rounds down
    const int64_t end = ((x + 1) * printerDpi + dpi - 1) / dpi;
    return {first, std::max(end, first + 1)};
}

} // namespace

// Returns an empty result, with `applies` false, when the printer reports nothing or supports the
// typed resolution. Otherwise it first looks for a resolution to suggest, then simulates the lines
// at the printer's usual one.
ResolutionMismatch checkPrinterResolution(LpiChoice lpi, int32_t dpi, const PrinterResolution &printer,
                                           Orientation orientation)
{
    ResolutionMismatch mismatch;
    if (!printer.isReported() || printer.supports(dpi, orientation))
        return mismatch;
    const RulingPlan plan = makeRulingPlan(lpi, dpi, orientation);
    if (plan.step < 2)
        return mismatch; // refused anyway, with its own words
    mismatch.applies = true;
    const QSize usual = printer.usual();
    mismatch.printerDpi = PrinterResolution::across(usual, orientation);

    // A resolution is exact when the period is a whole number of dots and at least 2, leaving room
    // for a line and a gap. At 100 LPI, 600 passes, while 150 and 100 do not.
    const int asked = static_cast<int>(lpi);
    auto exact = [asked](int r) { return r % asked == 0 && r / asked >= 2; };
    if (exact(mismatch.printerDpi)) {
        mismatch.suggested = mismatch.printerDpi;
    } else {
        // The usual resolution wins above if it is exact; only otherwise does the nearest to the
        // typed one count. For 1000 typed, 1200 beats 600, and on a tie the earlier entry stays.
        for (QSize mode : printer.supported) {
            const int r = PrinterResolution::across(mode, orientation);
            if (exact(r) && (!mismatch.suggested || std::abs(r - dpi) < std::abs(mismatch.suggested - dpi)))
                mismatch.suggested = r;
        }
    }

    // Lay one inch of lines onto the printer's dots and see what they make.
    const int64_t printerDpi = mismatch.printerDpi;
    // A run is a group of lines that print as one. INT64_MIN in `runEnd` means no run has been
    // opened yet, and in `lastEnd` that none has been closed.
    int lines = 0, runs = 0;
    int64_t widest = 0, narrowest = INT64_MAX, widestGap = 0, narrowestGap = INT64_MAX;
    int64_t runStart = 0, runEnd = INT64_MIN, lastEnd = INT64_MIN;
    // Records the width of the finished run and the gap before it. The first run has no gap to
    // record.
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
    // Takes one line more than the rate, because 101 lines bound 100 periods. `lines` is counted
    // in the loop header so that the `continue` below does not skip it.
    for (int32_t j = 0; j <= std::min(plan.lastLine, int32_t(asked)); ++j, ++lines) {
        const auto [first, end] = coveredDots(lineX(plan, j), dpi, printerDpi);
        // Ends are exclusive, so equality means adjacent dots with no white between. With lines
        // every 10 dots at 1000 DPI on a 150 DPI printer, the first two cover [0, 1) and [1, 2)
        // and become one run of 2 dots; the third starts at 3 and opens another.
        if (runEnd != INT64_MIN && first <= runEnd) {
            runEnd = std::max(runEnd, end); // touches the line before: they print as one
            continue;
        }
        closeRun();
        runStart = first;
        runEnd = end;
    }
    // The last run is still open when the loop ends, and would be missing from the count and the
    // widths.
    closeRun();
    const double inches = double(lineX(plan, std::min(plan.lastLine, int32_t(asked)))) / dpi;
    // Counts periods between runs, one fewer than the runs. In the 150 DPI case 101 lines make 51
    // runs over one inch, so 50 per inch. A single line spans no distance, and the run count
    // stands in for the division by zero.
    const int perInch = inches > 0 ? int(std::lround((runs - 1) / inches)) : runs;

    // Two whole sentences, what the printer is and what the lines become,
    // so that a translation can order the parts of each freely.
    const QString lead = usual.width() == usual.height()
        ? SummaryWords::tr("This printer prints at %1 DPI, not %2.").arg(printerDpi).arg(dpi)
        : SummaryWords::tr("This printer prints at %1 × %2 DPI, %3 across these lines, not %4.")
              .arg(usual.width())
              .arg(usual.height())
              .arg(printerDpi)
              .arg(dpi);
    const bool even = widest == narrowest;
    const bool together = runs < lines;
    const bool unevenGaps = widestGap != narrowestGap;
    // Merged lines are tested before uneven gaps, so where both occur the sentence speaks of the
    // merging.
    QString result;
    if (even && together)
        result = SummaryWords::tr("Its lines would come out %n printer dots wide, with neighbouring lines running "
                                   "together, about %1 lines per inch instead of %2.",
                                   nullptr, int(widest))
                     .arg(perInch)
                     .arg(asked);
    else if (even && unevenGaps)
        result = SummaryWords::tr("Its lines would come out %n printer dots wide, unevenly spaced, %1 to %2 dots "
                                   "apart.",
                                   nullptr, int(widest))
                     .arg(narrowestGap)
                     .arg(widestGap);
    else if (even)
        result = SummaryWords::tr("Its lines would come out %n printer dots wide, %1 lines per inch.", nullptr,
                                   int(widest))
                     .arg(perInch);
    else if (together)
        result = SummaryWords::tr("Its lines would come out unevenly %1 to %2 printer dots wide, with neighbouring "
                                   "lines running together, about %3 lines per inch instead of %4.")
                     .arg(narrowest)
                     .arg(widest)
                     .arg(perInch)
                     .arg(asked);
    else if (unevenGaps)
        result = SummaryWords::tr("Its lines would come out unevenly %1 to %2 printer dots wide, unevenly spaced, "
                                   "%3 to %4 dots apart.")
                     .arg(narrowest)
                     .arg(widest)
                     .arg(narrowestGap)
                     .arg(widestGap);
    else
        result = SummaryWords::tr("Its lines would come out unevenly %1 to %2 printer dots wide, %3 lines per inch.")
                     .arg(narrowest)
                     .arg(widest)
                     .arg(perInch);
    mismatch.lines = result;
    mismatch.effect = lead + QLatin1Char(' ') + result;
    // Where the printer's dots would still give the grating asked for, what
    // typing its resolution changes is who places the lines, not how many.
    const bool asWanted = even && widest == 1 && !together && !unevenGaps && perInch == asked;
    // For 1200 typed at 100 LPI on a printer with only 600, each line covers one dot with 5
    // between, 100 per inch: the grating is already right, and the first wording applies. Choosing
    // fewer lines is not offered at 100 LPI.
    mismatch.advice = mismatch.suggested && asWanted
        ? SummaryWords::tr("Type %1 DPI to have every line drawn on the printer's own dots rather than "
                            "rescaled by its driver.")
              .arg(mismatch.suggested)
        : mismatch.suggested
        ? SummaryWords::tr("Type %1 DPI to print exactly %2 lines per inch on it.").arg(mismatch.suggested).arg(asked)
        : lpi == LpiChoice::Lpi100
        ? SummaryWords::tr("None of its resolutions gives exactly 100 lines per inch; choose another printer.")
        : SummaryWords::tr("None of its resolutions gives exactly %1 lines per inch; choose fewer lines per inch "
                            "or another printer.")
              .arg(asked);
    return mismatch;
}

namespace {

// "300", "300 or 1200", "150, 300 or 1200".
QString listWords(const QStringList &items)
{
    // One item stands alone and none gives an empty string, so constLast() below never meets an
    // empty list.
    if (items.size() < 2)
        return items.join(QString());
    return QCoreApplication::translate("PrinterSetupDialog", "%1 or %2")
        .arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.constLast());
}

} // namespace

QString describePrinterResolution(const PrinterResolution &resolution)
{
    if (!resolution.isReported())
        return QCoreApplication::translate("PrinterSetupDialog", "not reported");
    // Across, then down the paper.
    auto words = [](QSize r) {
        return r.width() == r.height() ? QString::number(r.width())
                                       : QStringLiteral("%1 \u00d7 %2").arg(r.width()).arg(r.height());
    };
    const QSize usual = resolution.usual();
    QStringList others;
    // The usual resolution is normally among the supported ones and is left out here, so that it
    // is not named twice.
    for (QSize dpi : resolution.supported) {
        if (dpi != usual)
            others << words(dpi);
    }
    return others.isEmpty() ? QCoreApplication::translate("PrinterSetupDialog", "%1 DPI").arg(words(usual))
                            : QCoreApplication::translate("PrinterSetupDialog", "%1 DPI (it can also print at %2 DPI)")
                                  .arg(words(usual))
                                  .arg(listWords(others));
}
