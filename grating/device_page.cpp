#include "device_page.h"

#include <cmath>

namespace {

constexpr double kPointsPerInch = 72;

// The first boundary between device dots at or after `edge`, where the
// boundaries lie at `anchor` + k * `pitch`. A hair's tolerance keeps an
// edge that is already on the grid from moving a whole dot on.
double firstBoundary(double edge, double anchor, double pitch)
{
    return anchor + std::ceil((edge - anchor) / pitch - 1e-6) * pitch;
}

} // namespace

TDrawnPage DrawnPage(const TDevicePage &device, TOrientation orientation)
{
    const double w = device.Paper.width(), h = device.Paper.height();
    const QRectF &p = device.Printable;
    const double pitchX = kPointsPerInch / (device.DpiX > 0 ? device.DpiX : 72);
    const double pitchY = kPointsPerInch / (device.DpiY > 0 ? device.DpiY : 72);
    // Paper edges left, top, right, bottom, in the order a page drawn in
    // `orientation` meets them as its own left, top, right and bottom.
    const double paperLeft = p.left(), paperTop = p.top(), paperRight = w - p.right(), paperBottom = h - p.bottom();
    TDrawnPage page;
    if (orientation == TOrientation::Portrait) {
        page.Size = device.Paper;
        page.Printable = p;
        page.Origin = QPointF(firstBoundary(p.left(), device.GridStart.x(), pitchX),
                              firstBoundary(p.top(), device.GridStart.y(), pitchY));
        return page;
    }
    page.Size = QSizeF(h, w);
    double left, top, right, bottom, anchorX, anchorY;
    if (device.Turn == TLandscapeTurn::Plus90) {
        // Page x runs up the paper, page y across it: paper (x, y) is page (h - y, x).
        left = paperBottom, top = paperLeft, right = paperTop, bottom = paperRight;
        anchorX = h - device.GridStart.y();
        anchorY = device.GridStart.x();
    } else {
        // Page x runs down the paper, page y back across it: paper (x, y) is page (y, w - x).
        left = paperTop, top = paperRight, right = paperBottom, bottom = paperLeft;
        anchorX = device.GridStart.y();
        anchorY = w - device.GridStart.x();
    }
    page.Printable = QRectF(QPointF(left, top), QPointF(h - right, w - bottom));
    page.Origin = QPointF(firstBoundary(left, anchorX, pitchY), firstBoundary(top, anchorY, pitchX));
    return page;
}
