#include "preview_page.h"

#include "grating/sheet_painter.h"

#include <QPainter>

#include <algorithm>

namespace {

// A grating of this many lines or more shows as its grey; fewer show well
// enough one by one.
constexpr int kLeastGratingLines = 16;

} // namespace

PreviewPage::PreviewPage(Sheet shown)
    : sheet(std::move(shown))
{
    if (isEmpty())
        return;
    const int dpi = sheet.dotsPerInch;
    paper = sheet.page.fullRectPixels(dpi).translated(-sheet.page.paintRectPixels(dpi).topLeft());
}

QRect PreviewPage::ruled() const
{
    QRect ruled;
    for (const QRect &line : sheetLineDots(sheet))
        ruled |= line;
    return ruled & paper;
}

void PreviewPage::render(QPainter &painter, qreal scale) const
{
    if (isEmpty())
        return;
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(paper, Qt::white);
    // Nothing prints beyond the sheet.
    painter.setClipRect(paper);
    if (scale >= 1) {
        paintSheet(painter, sheet);
        painter.restore();
        return;
    }
    // Each grating as its grey, the rest line by line.
    Sheet rest = sheet;
    rest.strips.clear();
    for (const SheetStrip &strip : sheet.strips) {
        Sheet alone = sheet;
        alone.strips = {strip};
        alone.rulers.clear();
        const std::vector<QRect> lines = sheetLineDots(alone);
        if (int(lines.size()) < kLeastGratingLines) {
            rest.strips.push_back(strip);
            continue;
        }
        // A grating's grey is its lines' share of whole periods.
        const QRect first = lines.front(), last = lines.back();
        const int period = lines[1].left() - first.left();
        const QRect area = QRect(first.left(), first.top(), last.left() - first.left() + period, first.height()) & paper;
        qint64 inked = 0;
        for (const QRect &line : lines) {
            const QRect dots = line & area;
            inked += qint64(dots.width()) * dots.height();
        }
        const qreal cover = area.isEmpty() ? 0 : std::min<qreal>(1, qreal(inked) / (qreal(area.width()) * area.height()));
        const int grey = qRound(255 * (1 - cover));
        painter.fillRect(area, QColor(grey, grey, grey));
    }
    paintLineDots(painter, sheetLineDots(rest));
    paintSheetLabels(painter, sheet);
    painter.restore();
}
