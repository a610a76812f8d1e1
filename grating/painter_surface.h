#pragma once

#include "controls/tcolor.h"

#include <QPoint>

class QPainter;

// Draws the printer-service lines onto any painter whose unit is one dot:
// a PDF page for the printer, a recording for the preview.
class TPainterSurface
{
public:
    void SetPenWidth(int dots) { m_penWidth = dots; }
    void SetPenColor(TColor color) { m_penColor = color; }
    // Drawing goes to `painter` from now on; null draws nowhere.
    void Begin(QPainter *painter);
    void MoveTo(int x, int y) { m_position = QPoint(x, y); }
    void LineTo(int x, int y);

private:
    QPainter *m_painter = nullptr;
    int m_penWidth = 1;
    TColor m_penColor = clBlack;
    QPoint m_position;
};
