#pragma once

#include "grating/tcolor.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

// What the printer-service lines of one page make, kept in dots so that a
// PDF page, the preview and a test can all draw it. Pen settings survive
// Clear(), as a printer's pen does from job to job.
class TLineDrawing
{
public:
    // Axis-parallel lines become exactly the dots they cover; anything
    // else is kept as a stroke.
    struct TFill {
        QRect Dots;
        TColor Color;
    };
    struct TStroke {
        QLine Line;
        int Width;
        TColor Color;
    };
    struct TLabel {
        QRect Box;
        int TextHeight;
        Qt::Alignment Align;
        QString Text;
        TColor Color;
    };

    void SetPenWidth(int dots) { m_penWidth = dots; }
    void SetPenColor(TColor color) { m_penColor = color; }
    void MoveTo(int x, int y) { m_position = QPoint(x, y); }
    void LineTo(int x, int y);
    void DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text)
    {
        m_labels.push_back({box, textHeight, align, text, m_penColor});
    }
    // Forgets what was drawn, not the pen.
    void Clear();

    const std::vector<TFill> &Fills() const { return m_fills; }
    const std::vector<TStroke> &Strokes() const { return m_strokes; }
    const std::vector<TLabel> &Labels() const { return m_labels; }

    // Draws onto a painter whose unit is one dot. Fills of one colour go
    // out together, so the colour and fill state are set once, not per line.
    void Render(QPainter &painter) const;
    // The labels alone, as Render draws them.
    void RenderLabels(QPainter &painter) const;

    friend bool operator==(const TLineDrawing &a, const TLineDrawing &b);

private:
    int m_penWidth = 1;
    TColor m_penColor = clBlack;
    QPoint m_position;
    std::vector<TFill> m_fills;
    std::vector<TStroke> m_strokes;
    std::vector<TLabel> m_labels;
};
