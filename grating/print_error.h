#pragma once

#include "grating/ruling_plan.h"

#include <stdexcept>
#include <string>

class QString;

// A failure of printing, with a message meant for the person at the window.
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    explicit PrintError(const QString &message);
};

// Lines closer than two dots touch each other, and a step of zero or less
// stacks them on the left edge: neither is a grating. Throws PrintError
// saying what was entered and what would work.
void checkRulingPlan(const RulingPlan &plan, LpiChoice lpi, int32_t dpi);

// The least resolution that still leaves a gap between the lines.
int32_t leastGratingDpi(LpiChoice lpi);
