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

std::vector<QRect> sheetLineDots(const Sheet &sheet)
{
    std::vector<QRect> dots;
    for (const SheetStrip &strip : sheet.strips) {
        if (sheet.kind == SheetKind::TestSheet && strip.blank())
            continue;
        const RulingPlan &plan = strip.plan;
        const int top = clampToInt(strip.top);
        const int bottom = clampToInt(int64_t(strip.top) + plan.lineLength);
        for (int32_t j = 0; j <= plan.lastLine; ++j) {
            const int x = clampToInt(strip.left + lineX(plan, j));
            addLine(dots, QPoint(x, top), QPoint(x, bottom));
        }
    }
    for (const SheetRuler &ruler : sheet.rulers) {
        const QPoint o = ruler.origin;
        // The baseline runs through the last tick's dot.
        const int length = ruler.ticks.empty() ? 0 : ruler.ticks.back() + 1;
        addLine(dots, o, ruler.vertical ? o + QPoint(0, length) : o + QPoint(length, 0));
        for (size_t k = 0; k < ruler.ticks.size(); ++k) {
            const int at = ruler.ticks[k], reach = ruler.tickLengths[k];
            if (ruler.vertical)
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

void paintSheetLabels(QPainter &painter, const Sheet &sheet)
{
    if (sheet.labels.empty())
        return;
    painter.save();
    QFont font = painter.font();
    painter.setPen(Qt::black);
    for (const SheetLabel &label : sheet.labels) {
        font.setPixelSize(std::max(1, label.textHeight));
        painter.setFont(font);
        painter.drawText(label.box, int(label.align), label.text);
    }
    painter.restore();
}

void paintSheet(QPainter &painter, const Sheet &sheet)
{
    paintLineDots(painter, sheetLineDots(sheet));
    paintSheetLabels(painter, sheet);
}
