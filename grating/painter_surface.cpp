#include "painter_surface.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

void TPainterSurface::Begin(QPainter *painter)
{
    m_painter = painter;
    m_position = QPoint();
}

void TPainterSurface::LineTo(int x, int y)
{
    const QPoint from = m_position;
    m_position = QPoint(x, y);
    if (!m_painter)
        return;

    const QColor color = ColorToQColor(m_penColor);
    const int width = std::max(1, m_penWidth);
    // A stroked line is centred on the coordinate and covers half of two
    // dots; a dot is the unit square right of and below its coordinate, so
    // axis-parallel lines are filled as exactly those squares. Like GDI, the
    // end point itself is not drawn.
    const int across = (width - 1) / 2;
    if (from.x() == x) {
        const int top = std::min(from.y(), y);
        m_painter->fillRect(QRect(x - across, top, width, std::abs(y - from.y())), color);
    } else if (from.y() == y) {
        const int left = std::min(from.x(), x);
        m_painter->fillRect(QRect(left, y - across, std::abs(x - from.x()), width), color);
    } else {
        m_painter->setPen(QPen(color, width));
        m_painter->drawLine(from, m_position);
    }
}
