#pragma once

#include <cstdint>

class QColor;

// A colour as window descriptions store it: $00BBGGRR for plain colours,
// $80000000 plus an index for the desktop's system colours.
using TColor = uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clGrayText = clSystemColor | 17;

// Plain colours map directly; system colours come from the application palette.
QColor ColorToQColor(TColor color);

// The WCAG contrast ratio of two colours, 1 (none) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);
