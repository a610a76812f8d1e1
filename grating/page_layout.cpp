#include "page_layout.h"

#include <QPageSize>

#include <algorithm>

namespace {

constexpr double kHundredthsMmPerInch = 2540;
constexpr double kPointsPerInch = 72;
constexpr double kLetterWidthPt = 612, kLetterHeightPt = 792;

} // namespace

QPageLayout GratingPageLayout(const TDevicePage &device, TOrientation orientation)
{
    const TDrawnPage page = DrawnPage(device, orientation);
    const QMarginsF margins(page.Origin.x(), page.Origin.y(),
                            std::max(0.0, page.Size.width() - std::max(page.Printable.right(), page.Origin.x())),
                            std::max(0.0, page.Size.height() - std::max(page.Printable.bottom(), page.Origin.y())));
    // The sheet as the driver has it, portrait, turned by the orientation.
    const QPageSize paper(device.Paper, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(paper, orientation == TOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       margins, QPageLayout::Point);
}

TDevicePage AssumedDevicePage(const QMargins &margins, int dpi)
{
    auto points = [](int hundredthsMm) { return hundredthsMm * kPointsPerInch / kHundredthsMmPerInch; };
    TDevicePage device;
    device.DpiX = device.DpiY = dpi > 0 ? dpi : 72;
    device.Paper = QSizeF(kLetterWidthPt, kLetterHeightPt);
    device.Printable = QRectF(QPointF(points(margins.left()), points(margins.top())),
                              QPointF(kLetterWidthPt - points(margins.right()), kLetterHeightPt - points(margins.bottom())));
    device.RasterDots = QSize(int(kLetterWidthPt * device.DpiX / kPointsPerInch), int(kLetterHeightPt * device.DpiY / kPointsPerInch));
    return device;
}
