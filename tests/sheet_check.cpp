/*
 * Compares a rasterised test sheet dot by dot with the layout it should have, and returns a
 * sentence on the first difference or an empty string. The strips come first, each checked for its
 * plan, its place and then column by column; the rulers follow. Steps and tick positions are
 * worked out anew from the resolution, so a wrong number in the sheet cannot confirm itself.
 */
#include "sheet_check.h"

#include <cmath>

namespace {

// The tick positions a ruler must have, worked out from the length it
// stands for rather than from the sheet's own numbers.
std::vector<int> expectedTicks(const SheetRuler &ruler, int dpi)
{
    std::vector<int> ticks;
    const int count = int(ruler.ticks.size());
    for (int k = 0; k < count; ++k) {
        const double inches = ruler.vertical ? k / 10.0 : k / 25.4;
        // The tiny addition lifts a half that floating point left just short, so that it still
        // rounds up: inch tick 3 at 75 DPI is 22.5 and goes to dot 23.
        ticks.push_back(int(std::lround(inches * dpi + 1e-9)));
    }
    return ticks;
}

} // namespace

QString checkTestSheet(const DotRaster &page, const Sheet &sheet, int left, int top)
{
    const int dpi = sheet.dotsPerInch;
    if (sheet.strips.size() < 3)
        return QStringLiteral("%1 strips, at least three expected").arg(sheet.strips.size());
    // The first two strips must stand side by side: their distance serves for all the others.
    const int widthOfStrip = sheet.strips[1].left - sheet.strips[0].left;
    // Wide enough to shine a pointer through: 15 mm and the gap beside it.
    const int leastWidth = int(std::lround(15 / 25.4 * dpi));
    int previousBottom = -1, rowTop = -1;
    for (const SheetStrip &strip : sheet.strips) {
        const int lpi = int(strip.lpi);
        // Whole division: 600 DPI at 200 LPI gives 3, a resolution below the LPI gives 0. A step
        // under 2 leaves no white between lines, so that strip must be blank.
        const int step = dpi / lpi;
        if (strip.plan.step != step)
            return QStringLiteral("%1 LPI strip has step %2, expected %3").arg(lpi).arg(strip.plan.step).arg(step);
        if (lpi > 200 && (dpi % lpi != 0 || step < 2))
            return QStringLiteral("%1 LPI strip does not fall on whole steps of two dots or more").arg(lpi);
        // A row's strips start together, below the row before.
        if (strip.top != rowTop) {
            // The bottom is the first dot row past a strip, so rows need white between them: after
            // 100 dots from top 0 the next row starts at 101 or more.
            if (strip.top <= previousBottom)
                return QStringLiteral("%1 LPI strip overlaps the row above").arg(lpi);
            rowTop = strip.top;
        }
        previousBottom = std::max(previousBottom, strip.top + strip.plan.lineLength);
        const int x0 = left + strip.left, y0 = top + strip.top;
        const int height = strip.plan.lineLength;
        // The strip's whole share of the sheet, up to the next one.
        const int width = std::min(widthOfStrip - std::max(step, 1), page.width() - x0);
        if (height <= 0 || width <= 0 || y0 + height > page.height())
            return QStringLiteral("%1 LPI strip lies outside the page").arg(lpi);
        if (step >= 2 && int64_t(strip.plan.lastLine) * step + 1 < leastWidth)
            return QStringLiteral("%1 LPI strip is %2 dots wide, less than 15 mm").arg(lpi).arg(strip.plan.lastLine * step + 1);
        int lines = 0;
        for (int x = x0; x < x0 + width; ++x) {
            // Testing the step first also keeps a step of 0 away from the remainder and the
            // division.
            const bool line = step >= 2 && (x - x0) % step == 0 && (x - x0) / step <= strip.plan.lastLine;
            int dark = 0;
            for (int y = y0; y < y0 + height; ++y)
                dark += page.dark(x, y);
            if (line && dark != height)
                return QStringLiteral("%1 LPI strip: the line at column %2 has %3 of its %4 dots")
                    .arg(lpi).arg(x - x0).arg(dark).arg(height);
            if (!line && dark)
                return QStringLiteral("%1 LPI strip: column %2 has %3 dark dots where no line belongs")
                    .arg(lpi).arg(x - x0).arg(dark);
            lines += line;
        }
        // At least an inch of grating, or the strip proves little.
        if (step >= 2 && lines < lpi)
            return QStringLiteral("%1 LPI strip has %2 lines, at least %3 expected").arg(lpi).arg(lines).arg(lpi);
    }

    for (const SheetRuler &ruler : sheet.rulers) {
        const std::vector<int> ticks = expectedTicks(ruler, dpi);
        const QString name = ruler.vertical ? QStringLiteral("inch ruler") : QStringLiteral("millimetre ruler");
        const int ox = left + ruler.origin.x(), oy = top + ruler.origin.y();
        // Just beside the baseline every tick crosses; nothing else does.
        const int length = ticks.back() + 1;
        auto dark = [&](int along, int across) {
            return ruler.vertical ? page.dark(ox + across, oy + along) : page.dark(ox + along, oy + across);
        };
        for (int along = 0; along < length; ++along) {
            if (!dark(along, 0))
                return QStringLiteral("%1: the baseline has a gap %2 dots from 0").arg(name).arg(along);
        }
        size_t next = 0;
        // Two dots more at either end catch marks just outside the ruler. `next` moves on only at
        // a matched tick, so positions must rise strictly.
        for (int along = -2; along < length + 2; ++along) {
            const bool tick = next < ticks.size() && ticks[next] == along;
            if (dark(along, 1) != tick)
                return QStringLiteral("%1: %2 dots from 0 is %3, tick %4 expected at %5")
                    .arg(name).arg(along).arg(tick ? "white" : "dark").arg(next).arg(ticks[std::min(next, ticks.size() - 1)]);
            next += tick;
        }
    }
    return {};
}
