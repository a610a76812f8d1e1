#pragma once

#include "grating/paper.h"

#include <cstdint>

// Grating resolution in lines per inch; the enumerator's value is the LPI.
// The window offers the three named; the test sheet's finer strips hold
// other whole numbers of lines per inch, TLpiChoice(300) and the like.
enum class TLpiChoice : int32_t { Lpi100 = 100, Lpi150 = 150, Lpi200 = 200 };

enum class TOrientation { Portrait, Landscape };

// The whole geometry of one printed grating, in printer dots: line j runs
// from (j * Step, 0) to (j * Step, LineLength) for 0 <= j <= LastLine.
struct TRulingPlan {
    int32_t Step = 0;
    int32_t LastLine = 0;
    int32_t LineLength = 0;

    friend bool operator==(const TRulingPlan &a, const TRulingPlan &b)
    {
        return a.Step == b.Step && a.LastLine == b.LastLine && a.LineLength == b.LineLength;
    }
};

// Lines across the paper, each as long as the paper is high, both at the
// resolution entered.
TRulingPlan MakeRulingPlan(TLpiChoice lpi, int32_t dpi, TOrientation orientation, TPaper paper = TPaper::Letter);

// x of line j; computed wide so that no resolution can overflow it.
int64_t LineX(const TRulingPlan &plan, int32_t j);
