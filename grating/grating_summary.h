#pragma once

#include "grating/ruling_plan.h"

#include <QString>

// The grating a resolution actually gives, in words: the spacing in dots,
// the lines per inch achieved and the width the lines cover; for a plan
// that cannot be printed, the reason Print gives.
QString DescribeGrating(TLpiChoice lpi, int32_t dpi, TOrientation orientation);
