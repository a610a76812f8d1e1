#include "page_layout.h"

#include <QPageSize>

#include <cmath>

namespace {

constexpr double kHundredthsMmPerInch = 2540;
constexpr double kPointsPerInch = 72;

} // namespace

QPageLayout GratingPageLayout(const QMargins &portraitMargins, TOrientation orientation, int dpi, TPaper paper)
{
    const QPageSize size(paper == TPaper::A4 ? QPageSize::A4 : QPageSize::Letter);
    const int safeDpi = dpi > 0 ? dpi : 72;
    auto points = [safeDpi](int hundredthsMm) {
        const double dots = std::round(hundredthsMm * safeDpi / kHundredthsMmPerInch);
        return dots * kPointsPerInch / safeDpi;
    };
    const QMarginsF portrait(points(portraitMargins.left()), points(portraitMargins.top()),
                             points(portraitMargins.right()), points(portraitMargins.bottom()));
    if (orientation == TOrientation::Portrait)
        return QPageLayout(size, QPageLayout::Portrait, portrait, QPageLayout::Point);
    const QMarginsF landscape(portrait.bottom(), portrait.left(), portrait.top(), portrait.right());
    return QPageLayout(size, QPageLayout::Landscape, landscape, QPageLayout::Point);
}
