#include "line_drawing.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qreal kInset = 0.125;

} // namespace

void TLineDrawing::LineTo(int x, int y)
{
    const QPoint from = m_position;
    m_position = QPoint(x, y);

    const int width = std::max(1, m_penWidth);
    // A stroked line is centred on the coordinate and covers half of two
    // dots; a dot is the unit square right of and below its coordinate, so
    // axis-parallel lines are filled as exactly those squares. Like GDI, the
    // end point itself is not drawn.
    const int across = (width - 1) / 2;
    if (from.x() == x) {
        if (from.y() != y)
            m_fills.push_back({QRect(x - across, std::min(from.y(), y), width, std::abs(y - from.y())), m_penColor});
    } else if (from.y() == y) {
        m_fills.push_back({QRect(std::min(from.x(), x), y - across, std::abs(x - from.x()), width), m_penColor});
    } else {
        m_strokes.push_back({QLine(from, m_position), width, m_penColor});
    }
}

void TLineDrawing::Clear()
{
    m_position = QPoint();
    m_fills.clear();
    m_strokes.clear();
    m_labels.clear();
}

void TLineDrawing::Render(QPainter &painter) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Each line is filled on its own: renderers snap a lone rectangle to
    // whole dots, but fill a path of many by the any-part-of-a-dot rule,
    // which makes a line that ends exactly on a dot's edge two dots wide.
    // The colour is set only when it changes.
    TColor current = 0;
    for (size_t i = 0; i < m_fills.size(); ++i) {
        if (i == 0 || m_fills[i].Color != current) {
            current = m_fills[i].Color;
            painter.setBrush(ColorToQColor(current));
        }
        // An eighth of a dot inside the dots' edges: a renderer that fills
        // every dot a shape touches, one that fills the dots whose centres
        // it covers and one that rounds edges to the nearest dot all fill
        // exactly these dots, even where its arithmetic is a little off.
        // Ghostscript's single-precision matrices are off by a few
        // thousandths of a dot past 16384 dots (a 2400 DPI landscape
        // page), enough to widen a line whose edge lies on a dot's edge.
        painter.drawRect(QRectF(m_fills[i].Dots).adjusted(kInset, kInset, -kInset, -kInset));
    }
    painter.setBrush(Qt::NoBrush);
    for (const TStroke &stroke : m_strokes) {
        painter.setPen(QPen(ColorToQColor(stroke.Color), stroke.Width));
        painter.drawLine(stroke.Line);
    }
    painter.restore();
    RenderLabels(painter);
}

void TLineDrawing::RenderLabels(QPainter &painter) const
{
    if (m_labels.empty())
        return;
    painter.save();
    QFont font = painter.font();
    for (const TLabel &label : m_labels) {
        font.setPixelSize(std::max(1, label.TextHeight));
        painter.setFont(font);
        painter.setPen(ColorToQColor(label.Color));
        painter.drawText(label.Box, int(label.Align), label.Text);
    }
    painter.restore();
}

bool operator==(const TLineDrawing &a, const TLineDrawing &b)
{
    auto sameFill = [](const TLineDrawing::TFill &f, const TLineDrawing::TFill &g) {
        return f.Dots == g.Dots && f.Color == g.Color;
    };
    auto sameStroke = [](const TLineDrawing::TStroke &s, const TLineDrawing::TStroke &t) {
        return s.Line == t.Line && s.Width == t.Width && s.Color == t.Color;
    };
    auto sameLabel = [](const TLineDrawing::TLabel &l, const TLineDrawing::TLabel &m) {
        return l.Box == m.Box && l.TextHeight == m.TextHeight && l.Align == m.Align && l.Text == m.Text
            && l.Color == m.Color;
    };
    return std::equal(a.m_fills.begin(), a.m_fills.end(), b.m_fills.begin(), b.m_fills.end(), sameFill)
        && std::equal(a.m_strokes.begin(), a.m_strokes.end(), b.m_strokes.begin(), b.m_strokes.end(), sameStroke)
        && std::equal(a.m_labels.begin(), a.m_labels.end(), b.m_labels.begin(), b.m_labels.end(), sameLabel);
}
