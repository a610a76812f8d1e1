#pragma once

#include "grating/line_drawing.h"
#include "grating/printer_service.h"

#include <QRect>

// The first page a print command makes, kept instead of printed: the same
// drawing, on the selected printer's paper at the resolution asked for.
struct TPreviewPage {
    TLineDrawing Drawing; // in dots, origin at the printable area's top-left
    QRect Paper;          // in dots, the printable area's top-left at (0, 0)
    int DotsPerInch = 0;

    bool IsEmpty() const { return DotsPerInch <= 0; }
    // Where the lines are, in dots; empty when none were drawn.
    QRect Ruled() const;
    // Draws the sheet and its lines, `scale` device pixels to a dot. Where
    // a dot is smaller than a pixel the lines cannot show one by one, and
    // each grating's area is filled with the grey its lines make on average
    // instead of a moiré of whichever lines happen to hit a pixel.
    void Render(QPainter &painter, qreal scale) const;
};

class TPreviewPrinter : public TPrinterService
{
public:
    // Takes the orientation and paper of the printer `source` prints to.
    explicit TPreviewPrinter(const TPrinterService &source);

    const TPreviewPage &Page() const { return m_page; }

    TOrientation Orientation() const override;
    void SetPenWidth(int dots) override { m_drawing.SetPenWidth(dots); }
    void SetPenColor(TColor color) override { m_drawing.SetPenColor(color); }
    void BeginDoc(int dotsPerInch) override;
    void MoveTo(int x, int y) override { m_drawing.MoveTo(x, y); }
    void LineTo(int x, int y) override;
    void DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text) override;
    void EndDoc() override;

    TPrinterResolution Resolution() const override { return m_source.Resolution(); }
    QString PrinterName() const override { return m_source.PrinterName(); }
    QPageLayout PageLayout(int dpi) const override { return m_source.PageLayout(dpi); }
    TPaper Paper() const override { return m_source.Paper(); }
    TSheetKind Sheet() const override { return m_source.Sheet(); }

private:
    const TPrinterService &m_source;
    TLineDrawing m_drawing;
    bool m_drawingPage = false;
    TPreviewPage m_page;
};
