#include "recording_printer.h"

#include "grating/print_command.h"

TOrientation TRecordingPrinter::Orientation() const
{
    Calls.push_back({TOp::Orientation});
    return PrinterOrientation;
}

void TRecordingPrinter::SetPenWidth(int dots)
{
    Calls.push_back({TOp::SetPenWidth, dots});
    m_penWidth = dots;
}

void TRecordingPrinter::SetPenColor(TColor color)
{
    Calls.push_back({TOp::SetPenColor, color});
    m_penColor = color;
}

void TRecordingPrinter::BeginDoc(int dotsPerInch)
{
    if (OnBeginDoc)
        OnBeginDoc();
    Calls.push_back({TOp::BeginDoc, dotsPerInch});
    if (++m_beginCount == FailAtBeginDoc)
        throw EPrintError("The printer stopped responding.");
    Documents.push_back({dotsPerInch, m_penWidth, m_penColor, {}, {}, false});
}

void TRecordingPrinter::MoveTo(int x, int y)
{
    Calls.push_back({TOp::MoveTo, x, y});
    m_x = x;
    m_y = y;
}

void TRecordingPrinter::LineTo(int x, int y)
{
    Calls.push_back({TOp::LineTo, x, y});
    if (!Documents.empty() && !Documents.back().Ended)
        Documents.back().Lines.push_back({m_x, m_y, x, y});
    m_x = x;
    m_y = y;
}

void TRecordingPrinter::DrawLabel(const QRect &, int textHeight, Qt::Alignment, const QString &text)
{
    Calls.push_back({TOp::DrawLabel, textHeight});
    if (!Documents.empty() && !Documents.back().Ended)
        Documents.back().Labels.push_back(text);
}

void TRecordingPrinter::EndDoc()
{
    Calls.push_back({TOp::EndDoc});
    if (!Documents.empty())
        Documents.back().Ended = true;
}
