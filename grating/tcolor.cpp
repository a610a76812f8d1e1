/*
 * Converts packed colour words to QColor and rates two QColors by their luminance; neither half
 * keeps state.
 */
#include "tcolor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

QColor ColorToQColor(TColor color)
{
    if (color & clSystemColor) {
        // Read afresh on each call, so a changed palette shows in the next conversion.
        const QPalette palette = QGuiApplication::palette();
        switch (color) {
        case clGrayText:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case clBtnFace:
            return palette.color(QPalette::Button);
        default: // clWindowText and any other: the text colour
            return palette.color(QPalette::WindowText);
        }
    }
    // Red sits in the lowest byte: 0x000000FF gives (255, 0, 0).
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

double relativeLuminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Taking max over min makes argument order irrelevant, and 0.05 keeps the divisor above zero:
    // white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
