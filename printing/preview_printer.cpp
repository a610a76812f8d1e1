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

void TPreviewPage::Render(QPainter &painter, qreal scale) const
{
    if (IsEmpty())
        return;
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(Paper, Qt::white);
    // Nothing prints beyond the sheet.
    painter.setClipRect(Paper);
    if (scale >= 1 || Drawing.Fills().empty()) {
        Drawing.Render(painter);
    } else {
        const QRect ruled = Ruled();
        qint64 inked = 0;
        for (const TLineDrawing::TFill &fill : Drawing.Fills())
            inked += qint64((fill.Dots & Paper).width()) * (fill.Dots & Paper).height();
        const qreal cover = ruled.isEmpty() ? 0 : std::min<qreal>(1, qreal(inked) / (qreal(ruled.width()) * ruled.height()));
        const int grey = qRound(255 * (1 - cover));
        painter.fillRect(ruled, QColor(grey, grey, grey));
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

void TPreviewPrinter::EndDoc()
{
    if (m_drawingPage)
        m_page.Drawing = m_drawing;
    m_drawingPage = false;
}
