/*
 * Records the first page of a print command into a QPicture in printer dots and replays it,
 * scaled, onto another painter. BeginDoc points the shared surface at the recording, line calls
 * draw through it, and EndDoc detaches the surface before closing the recording.
 */
#include "preview_printer.h"

#include "grating/qt_printer_service.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

void TPreviewPage::Render(QPainter &painter, qreal scale) const
{
    if (IsEmpty())
        return;
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(Paper, Qt::white);
    // Nothing prints beyond the sheet.
    painter.setClipRect(Paper);
    painter.drawPicture(0, 0, Drawing);
    painter.restore();
}

TPreviewPrinter::TPreviewPrinter(const QPrinter &printer)
    : m_printer(printer)
{
}

TPreviewPrinter::~TPreviewPrinter() = default;

TOrientation TPreviewPrinter::Orientation() const
{
    return PrinterOrientation(m_printer);
}

void TPreviewPrinter::BeginDoc(int dotsPerInch)
{
    // Only the first copy is kept; later ones would be the same page.
    if (!m_page.IsEmpty()) {
        m_surface.Begin(nullptr);
        return;
    }
    const QPageLayout layout = m_printer.pageLayout();
    const QRect printable = layout.paintRectPixels(dotsPerInch);
    // Shifts the sheet so that the printable corner lands at (0, 0): with a printable area
    // starting at (100, 50), Paper starts at (-100, -50).
    m_page.Paper = layout.fullRectPixels(dotsPerInch).translated(-printable.topLeft());
    m_page.DotsPerInch = dotsPerInch;
    m_painter = std::make_unique<QPainter>(&m_page.Drawing);
    m_surface.Begin(m_painter.get());
}

void TPreviewPrinter::EndDoc()
{
    m_surface.Begin(nullptr);
    if (m_painter)
        m_painter->end();
    m_painter.reset();
}
