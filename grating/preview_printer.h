#pragma once

#include "grating/painter_surface.h"
#include "grating/printer_service.h"

#include <QPicture>
#include <QRect>

#include <memory>

class QPainter;
class QPrinter;

// The first page a print command makes, kept instead of printed: the same
// drawing, on the selected printer's paper at the resolution asked for.
struct TPreviewPage {
    QPicture Drawing;  // in dots, origin at the printable area's top-left
    QRect Paper;       // in dots, the printable area's top-left at (0, 0)
    int DotsPerInch = 0;

    bool IsEmpty() const { return DotsPerInch <= 0; }
    // Draws the sheet and its lines, `scale` device pixels to a dot.
    void Render(QPainter &painter, qreal scale) const;
};

class TPreviewPrinter : public TPrinterService
{
public:
    explicit TPreviewPrinter(const QPrinter &printer);
    ~TPreviewPrinter() override;

    const TPreviewPage &Page() const { return m_page; }

    TOrientation Orientation() const override;
    void SetPenWidth(int dots) override { m_surface.SetPenWidth(dots); }
    void SetPenColor(TColor color) override { m_surface.SetPenColor(color); }
    void BeginDoc(int dotsPerInch) override;
    void MoveTo(int x, int y) override { m_surface.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_surface.LineTo(x, y); }
    void EndDoc() override;

private:
    const QPrinter &m_printer;
    TPainterSurface m_surface;
    TPreviewPage m_page;
    std::unique_ptr<QPainter> m_painter;
};
