#include "sheet_painter.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

constexpr qreal kInset = 0.125;

int clampToInt(int64_t v)
{
    // Beyond this a line is far outside any page; keep it there without overflow.
    constexpr int64_t far = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, -far, far));
}

// A dot is the unit square right of and below its coordinate; a line from
// `from` to `to` covers the dots from `from` up to, not including, `to`.
void addLine(std::vector<QRect> &dots, QPoint from, QPoint to)
{
    if (from.x() == to.x() && from.y() != to.y())
        dots.emplace_back(from.x(), std::min(from.y(), to.y()), 1, std::abs(to.y() - from.y()));
    else if (from.y() == to.y() && from.x() != to.x())
        dots.emplace_back(std::min(from.x(), to.x()), from.y(), std::abs(to.x() - from.x()), 1);
}

} // namespace

std::vector<QRect> sheetLineDots(const TSheet &sheet)
{
    std::vector<QRect> dots;
    for (const TSheetStrip &strip : sheet.Strips) {
        if (sheet.Kind == TSheetKind::TestSheet && strip.Blank())
            continue;
        const TRulingPlan &plan = strip.Plan;
        const int top = clampToInt(strip.Top);
        const int bottom = clampToInt(int64_t(strip.Top) + plan.LineLength);
        for (int32_t j = 0; j <= plan.LastLine; ++j) {
            const int x = clampToInt(strip.Left + LineX(plan, j));
            addLine(dots, QPoint(x, top), QPoint(x, bottom));
        }
    }
    for (const TSheetRuler &ruler : sheet.Rulers) {
        const QPoint o = ruler.Origin;
        // The baseline runs through the last tick's dot.
        const int length = ruler.Ticks.empty() ? 0 : ruler.Ticks.back() + 1;
        addLine(dots, o, ruler.Vertical ? o + QPoint(0, length) : o + QPoint(length, 0));
        for (size_t k = 0; k < ruler.Ticks.size(); ++k) {
            const int at = ruler.Ticks[k], reach = ruler.TickLengths[k];
            if (ruler.Vertical)
                addLine(dots, o + QPoint(0, at), o + QPoint(reach, at));
            else
                addLine(dots, o + QPoint(at, 0), o + QPoint(at, reach));
        }
    }
    return dots;
}

void paintLineDots(QPainter &painter, const std::vector<QRect> &dots)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Each line is filled on its own: renderers snap a lone rectangle to
    // whole dots, but fill a path of many by the any-part-of-a-dot rule,
    // which makes a line that ends exactly on a dot's edge two dots wide.
    // And an eighth of a dot inside the dots' edges: a renderer that fills
    // every dot a shape touches, one that fills the dots whose centres it
    // covers and one that rounds edges to the nearest dot all fill exactly
    // these dots, even where its arithmetic is a little off. Ghostscript's
    // single-precision matrices are off by a few thousandths of a dot past
    // 16384 dots (a 2400 DPI landscape page), enough to widen a line whose
    // edge lies on a dot's edge.
    for (const QRect &line : dots)
        painter.drawRect(QRectF(line).adjusted(kInset, kInset, -kInset, -kInset));
    painter.restore();
}

void paintSheetLabels(QPainter &painter, const TSheet &sheet)
{
    if (sheet.Labels.empty())
        return;
    painter.save();
    QFont font = painter.font();
    painter.setPen(Qt::black);
    for (const TSheetLabel &label : sheet.Labels) {
        font.setPixelSize(std::max(1, label.TextHeight));
        painter.setFont(font);
        painter.drawText(label.Box, int(label.Align), label.Text);
    }
    painter.restore();
}

void paintSheet(QPainter &painter, const TSheet &sheet)
{
    paintLineDots(painter, sheetLineDots(sheet));
    paintSheetLabels(painter, sheet);
}
