#pragma once

#include "grating/paper.h"

#include <cstdint>

// Grating resolution in lines per inch; the enumerator's value is the LPI.
// The window offers the three named; the test sheet's finer strips hold
// other whole numbers of lines per inch, LpiChoice(300) and the like.
enum class LpiChoice : int32_t { Lpi100 = 100, Lpi150 = 150, Lpi200 = 200 };

enum class Orientation { Portrait, Landscape };

// The whole geometry of one printed grating, in printer dots: line j runs
// from (j * step, 0) to (j * step, lineLength) for 0 <= j <= lastLine.
struct RulingPlan {
    int32_t step = 0;
    int32_t lastLine = 0;
    int32_t lineLength = 0;

    friend bool operator==(const RulingPlan &a, const RulingPlan &b)
    {
        return a.step == b.step && a.lastLine == b.lastLine && a.lineLength == b.lineLength;
    }
};

// Lines across the paper, each as long as the paper is high, both at the
// resolution entered.
RulingPlan makeRulingPlan(LpiChoice lpi, int32_t dpi, Orientation orientation, Paper paper = Paper::Letter);

// x of line j; computed wide so that no resolution can overflow it.
int64_t lineX(const RulingPlan &plan, int32_t j);
