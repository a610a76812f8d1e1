/*
 * Converts between a device's page, Qt's page layouts and counts of dots. Points are the common
 * unit: paper sizes come in as micrometres and margins as hundredths of a millimetre. Paper is
 * always given to Qt portrait, with the orientation passed beside it, so swapping the sides here
 * as well would turn the page twice.
 */
#include "page_layout.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHundredthsMmPerInch = 2540;
constexpr double kPointsPerInch = 72;
constexpr double kLetterWidthPt = 612, kLetterHeightPt = 792;

} // namespace

QPageLayout gratingPageLayout(const DevicePage &device, Orientation orientation)
{
    const DrawnPage page = drawnPage(device, orientation);
    // Left and top margins reach to the lines' origin, not just to the printable edge, so painting
    // starts on a whole device dot. An edge at 12.1 points with dots of 0.12 gives 12.12. The
    // inner max() keeps the painted area from going negative if the origin lies past the far edge.
    const QMarginsF margins(page.origin.x(), page.origin.y(),
                            std::max(0.0, page.size.width() - std::max(page.printable.right(), page.origin.x())),
                            std::max(0.0, page.size.height() - std::max(page.printable.bottom(), page.origin.y())));
    // The sheet as the driver has it, portrait, turned by the orientation.
    const QPageSize paper(device.paper, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(paper, orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       margins, QPageLayout::Point);
}

// Builds a page with square dots whose grid starts at the paper's corner, as `gridStart` keeps its
// default. A margin of 635 becomes 635 * 72 / 2540 = 18 points.
DevicePage assumedDevicePage(const QMargins &margins, int dpi, Paper paper)
{
    auto points = [](int hundredthsMm) { return hundredthsMm * kPointsPerInch / kHundredthsMmPerInch; };
    const double width = paperSize(paper).shortMicrons * kPointsPerInch / kMicronsPerInch;
    const double height = paperSize(paper).longMicrons * kPointsPerInch / kMicronsPerInch;
    DevicePage device;
    device.dpiX = device.dpiY = dpi > 0 ? dpi : 72;
    device.paper = QSizeF(width, height);
    device.printable = QRectF(QPointF(points(margins.left()), points(margins.top())),
                              QPointF(width - points(margins.right()), height - points(margins.bottom())));
    // The raster spans the whole paper, margins included; a part of a dot at the far edges is
    // dropped.
    device.rasterDots = QSize(int(width * device.dpiX / kPointsPerInch), int(height * device.dpiY / kPointsPerInch));
    return device;
}

QPageLayout sheetPageLayout(Paper paper, Orientation orientation)
{
    const QSizeF size(paperSize(paper).shortMicrons * kPointsPerInch / kMicronsPerInch,
                      paperSize(paper).longMicrons * kPointsPerInch / kMicronsPerInch);
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(), QPageLayout::Point);
}

// Counts whole dots in the layout's own orientation. The small tolerance keeps a product such as
// 4799.9999999 from losing a dot to floor().
QSize printableDots(const QPageLayout &layout, int dpi)
{
    const QSizeF points = layout.paintRect(QPageLayout::Point).size();
    return QSize(int(std::floor(points.width() * dpi / kPointsPerInch + 1e-6)),
                 int(std::floor(points.height() * dpi / kPointsPerInch + 1e-6)));
}
