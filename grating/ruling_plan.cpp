#include "ruling_plan.h"

#include <algorithm>
#include <limits>

namespace {

int32_t saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

RulingPlan makeRulingPlan(LpiChoice lpi, int32_t dpi, Orientation orientation, Paper paper)
{
    const int64_t lines = static_cast<int64_t>(lpi);
    const bool portrait = orientation == Orientation::Portrait;
    // Lines go across the page, so their count comes from the page width and
    // their length from the page height, both at the resolution entered.
    // In micrometres both papers are whole numbers; the one division
    // truncates toward zero (Letter: 8.5 in x 100 LPI is exactly 850).
    const PaperSize &size = paperSize(paper);
    const int64_t width = portrait ? size.shortMicrons : size.longMicrons;
    const int64_t height = portrait ? size.longMicrons : size.shortMicrons;

    RulingPlan plan;
    plan.step = saturate(dpi / lines); // C++ division truncates toward zero, as wanted
    plan.lastLine = saturate(width * lines / kMicronsPerInch);
    plan.lineLength = saturate(height * dpi / kMicronsPerInch);
    return plan;
}

int64_t lineX(const RulingPlan &plan, int32_t j)
{
    return static_cast<int64_t>(j) * plan.step;
}
