#include "preview_printer.h"

#include <QPainter>

#include <algorithm>

QRect TPreviewPage::Ruled() const
{
    QRect ruled;
    for (const TLineDrawing::TFill &fill : Drawing.Fills())
        ruled |= fill.Dots;
    for (const TLineDrawing::TStroke &stroke : Drawing.Strokes())
        ruled |= QRect(stroke.Line.p1(), stroke.Line.p2()).normalized();
    return ruled & Paper;
}

namespace {

// A run of this many lines or more, side by side and alike, is a grating;
// fewer are a ruler's ticks, which show well enough one by one.
constexpr size_t kLeastGratingLines = 16;

// Runs of fills of one colour with the same top and bottom, evenly spaced
// from left to right: the gratings on a sheet.
std::vector<std::pair<size_t, size_t>> gratingRuns(const std::vector<TLineDrawing::TFill> &fills)
{
    std::vector<std::pair<size_t, size_t>> runs;
    size_t start = 0;
    for (size_t i = 1; i <= fills.size(); ++i) {
        // Evenly spaced: a grating beside another is a run of its own.
        const bool continues = i < fills.size() && fills[i].Color == fills[start].Color
            && fills[i].Dots.top() == fills[start].Dots.top() && fills[i].Dots.bottom() == fills[start].Dots.bottom()
            && fills[i].Dots.left() > fills[i - 1].Dots.right()
            && (i == start + 1 || fills[i].Dots.left() - fills[i - 1].Dots.left() == fills[start + 1].Dots.left() - fills[start].Dots.left());
        if (continues)
            continue;
        if (i - start >= kLeastGratingLines)
            runs.emplace_back(start, i);
        start = i;
    }
    return runs;
}

} // namespace

void TPreviewPage::Render(QPainter &painter, qreal scale) const
{
    if (IsEmpty())
        return;
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(Paper, Qt::white);
    // Nothing prints beyond the sheet.
    painter.setClipRect(Paper);
    const auto runs = scale >= 1 ? std::vector<std::pair<size_t, size_t>>() : gratingRuns(Drawing.Fills());
    if (runs.empty()) {
        Drawing.Render(painter);
    } else {
        const std::vector<TLineDrawing::TFill> &fills = Drawing.Fills();
        size_t drawn = 0;
        painter.setPen(Qt::NoPen);
        for (const auto &[begin, end] : runs) {
            for (; drawn < begin; ++drawn) {
                painter.setBrush(ColorToQColor(fills[drawn].Color));
                painter.drawRect(fills[drawn].Dots);
            }
            // A grating's grey is its lines' share of whole periods.
            const QRect first = fills[begin].Dots, last = fills[end - 1].Dots;
            const int period = fills[begin + 1].Dots.left() - first.left();
            const QRect ruled = QRect(first.left(), first.top(), last.left() - first.left() + period, first.height()) & Paper;
            qint64 inked = 0;
            for (size_t i = begin; i < end; ++i) {
                const QRect dots = fills[i].Dots & ruled;
                inked += qint64(dots.width()) * dots.height();
            }
            const qreal cover = ruled.isEmpty() ? 0 : std::min<qreal>(1, qreal(inked) / (qreal(ruled.width()) * ruled.height()));
            const int grey = qRound(255 * (1 - cover));
            painter.fillRect(ruled, QColor(grey, grey, grey));
            drawn = end;
        }
        for (; drawn < fills.size(); ++drawn) {
            painter.setBrush(ColorToQColor(fills[drawn].Color));
            painter.drawRect(fills[drawn].Dots);
        }
        Drawing.RenderLabels(painter);
    }
    painter.restore();
}

TPreviewPrinter::TPreviewPrinter(const TPrinterService &source)
    : m_source(source)
{
}

TOrientation TPreviewPrinter::Orientation() const
{
    return m_source.Orientation();
}

void TPreviewPrinter::BeginDoc(int dotsPerInch)
{
    // Only the first copy is kept; later ones would be the same page.
    m_drawingPage = m_page.IsEmpty();
    if (!m_drawingPage)
        return;
    const QPageLayout layout = m_source.PageLayout(dotsPerInch);
    const QRect printable = layout.paintRectPixels(dotsPerInch);
    m_page.Paper = layout.fullRectPixels(dotsPerInch).translated(-printable.topLeft());
    m_page.DotsPerInch = dotsPerInch;
    m_drawing.Clear();
}

void TPreviewPrinter::LineTo(int x, int y)
{
    if (m_drawingPage)
        m_drawing.LineTo(x, y);
    else
        m_drawing.MoveTo(x, y);
}

void TPreviewPrinter::DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text)
{
    if (m_drawingPage)
        m_drawing.DrawLabel(box, textHeight, align, text);
}

void TPreviewPrinter::EndDoc()
{
    if (m_drawingPage)
        m_page.Drawing = m_drawing;
    m_drawingPage = false;
}
