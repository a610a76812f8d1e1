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

DrawnPage drawnPage(const DevicePage &device, Orientation orientation)
{
    const double w = device.paper.width(), h = device.paper.height();
    const QRectF &p = device.printable;
    const double pitchX = kPointsPerInch / (device.dpiX > 0 ? device.dpiX : 72);
    const double pitchY = kPointsPerInch / (device.dpiY > 0 ? device.dpiY : 72);
    // Paper edges left, top, right, bottom, in the order a page drawn in
    // `orientation` meets them as its own left, top, right and bottom.
    const double paperLeft = p.left(), paperTop = p.top(), paperRight = w - p.right(), paperBottom = h - p.bottom();
    DrawnPage page;
    if (orientation == Orientation::Portrait) {
        page.size = device.paper;
        page.printable = p;
        page.origin = QPointF(firstBoundary(p.left(), device.gridStart.x(), pitchX),
                              firstBoundary(p.top(), device.gridStart.y(), pitchY));
        return page;
    }
    page.size = QSizeF(h, w);
    double left, top, right, bottom, anchorX, anchorY;
    if (device.turn == LandscapeTurn::Plus90) {
        // Page x runs up the paper, page y across it: paper (x, y) is page (h - y, x).
        left = paperBottom, top = paperLeft, right = paperTop, bottom = paperRight;
        anchorX = h - device.gridStart.y();
        anchorY = device.gridStart.x();
    } else {
        // Page x runs down the paper, page y back across it: paper (x, y) is page (y, w - x).
        left = paperTop, top = paperRight, right = paperBottom, bottom = paperLeft;
        anchorX = device.gridStart.y();
        anchorY = w - device.gridStart.x();
    }
    page.printable = QRectF(QPointF(left, top), QPointF(h - right, w - bottom));
    page.origin = QPointF(firstBoundary(left, anchorX, pitchY), firstBoundary(top, anchorY, pitchX));
    return page;
}
