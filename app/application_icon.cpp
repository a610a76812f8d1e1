#include "application_icon.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Places on a 32-unit grid, in pixels of an icon `size` pixels square.
int at(int size, double units)
{
    return int(std::lround(size * units / 32.0));
}

} // namespace

QImage drawApplicationIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);

    // The sheet, upright and left of the middle, its edges on whole pixels.
    const int outline = std::max(1, at(size, 1));
    const QRect sheet(QPoint(at(size, 3), at(size, 2)), QPoint(at(size, 19) - 1, at(size, 30) - 1));
    painter.fillRect(sheet, QColor(0x2e, 0x34, 0x36));
    const QRect paper = sheet.adjusted(outline, outline, -outline, -outline);
    painter.fillRect(paper, Qt::white);

    // Its lines, a pixel wide and a pixel apart at the smallest size, with
    // a gap as wide as theirs at either side and above and below.
    const int step = std::max(2, at(size, 2));
    const int width = std::max(1, step / 2);
    const int gap = step - width;
    const QRect ruled = paper.adjusted(gap, std::max(gap, at(size, 2)), -gap, -std::max(gap, at(size, 2)));
    for (int x = ruled.left(); x + width - 1 <= ruled.right(); x += step)
        painter.fillRect(QRect(x, ruled.top(), width, ruled.height()), Qt::black);

    // The spectrum the ruling bends light into, from the sheet's edge to
    // the margin on the right.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor bands[] = {QColor(0xe0, 0x1b, 0x24), QColor(0xff, 0x78, 0x00), QColor(0xf6, 0xd3, 0x2d),
                            QColor(0x33, 0xd1, 0x7a), QColor(0x35, 0x84, 0xe4), QColor(0x91, 0x41, 0xac)};
    const QPointF source(sheet.right() + 1, (sheet.top() + sheet.bottom() + 1) / 2.0);
    const double right = size - std::max(1, at(size, 1.5));
    const double top = at(size, 8), bottom = at(size, 24);
    const int count = int(std::size(bands));
    for (int i = 0; i < count; ++i) {
        const double y0 = top + (bottom - top) * i / count, y1 = top + (bottom - top) * (i + 1) / count;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bands[i]);
        painter.drawPolygon(QPolygonF({source, QPointF(right, y0), QPointF(right, y1)}));
    }
    return icon;
}
