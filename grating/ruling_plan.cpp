#include "ruling_plan.h"

#include <algorithm>
#include <limits>

namespace {

// Letter paper, in inches times two so that 8.5 stays a whole number.
constexpr int64_t kLetterShortSideHalfInches = 17;
constexpr int64_t kLetterLongSideHalfInches = 22;

int32_t saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

TRulingPlan MakeRulingPlan(TLpiChoice lpi, int32_t dpi, TOrientation orientation)
{
    const int64_t lines = static_cast<int64_t>(lpi);
    const bool portrait = orientation == TOrientation::Portrait;
    // Lines go across the page, so their count comes from the page width and
    // their length from the page height, both at the resolution entered.
    const int64_t widthHalfInches = portrait ? kLetterShortSideHalfInches : kLetterLongSideHalfInches;
    const int64_t heightHalfInches = portrait ? kLetterLongSideHalfInches : kLetterShortSideHalfInches;

    TRulingPlan plan;
    plan.Step = saturate(dpi / lines); // C++ division truncates toward zero, as wanted
    plan.LastLine = saturate(widthHalfInches * lines / 2);
    plan.LineLength = saturate(heightHalfInches * dpi / 2);
    return plan;
}

int64_t LineX(const TRulingPlan &plan, int32_t j)
{
    return static_cast<int64_t>(j) * plan.Step;
}
