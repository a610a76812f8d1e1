#include "page_layout.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>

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

TDevicePage AssumedDevicePage(const QMargins &margins, int dpi, TPaper paper)
{
    auto points = [](int hundredthsMm) { return hundredthsMm * kPointsPerInch / kHundredthsMmPerInch; };
    const double width = PaperSize(paper).ShortMicrons * kPointsPerInch / kMicronsPerInch;
    const double height = PaperSize(paper).LongMicrons * kPointsPerInch / kMicronsPerInch;
    TDevicePage device;
    device.DpiX = device.DpiY = dpi > 0 ? dpi : 72;
    device.Paper = QSizeF(width, height);
    device.Printable = QRectF(QPointF(points(margins.left()), points(margins.top())),
                              QPointF(width - points(margins.right()), height - points(margins.bottom())));
    device.RasterDots = QSize(int(width * device.DpiX / kPointsPerInch), int(height * device.DpiY / kPointsPerInch));
    return device;
}

QPageLayout SheetPageLayout(TPaper paper, TOrientation orientation)
{
    const QSizeF size(PaperSize(paper).ShortMicrons * kPointsPerInch / kMicronsPerInch,
                      PaperSize(paper).LongMicrons * kPointsPerInch / kMicronsPerInch);
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       orientation == TOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(), QPageLayout::Point);
}

QSize PrintableDots(const QPageLayout &layout, int dpi)
{
    const QSizeF points = layout.paintRect(QPageLayout::Point).size();
    return QSize(int(std::floor(points.width() * dpi / kPointsPerInch + 1e-6)),
                 int(std::floor(points.height() * dpi / kPointsPerInch + 1e-6)));
}
