#pragma once

#include "grating/printer_service.h"

#include <functional>
#include <vector>

// A printer that keeps what it was asked to do, for tests and benchmarks.
class TRecordingPrinter : public TPrinterService
{
public:
    enum class TOp { SetPenWidth, SetPenColor, BeginDoc, MoveTo, LineTo, EndDoc, Orientation, DrawLabel };
    struct TCall {
        TOp Op;
        int64_t A = 0;
        int64_t B = 0;
    };
    struct TDocument {
        int DotsPerInch = 0;
        int PenWidth = 0;
        TColor PenColor = 0;
        // Pairs of (from, to) points, in the order drawn.
        struct TLine { int X0, Y0, X1, Y1; };
        std::vector<TLine> Lines;
        std::vector<QString> Labels;
        bool Ended = false;
    };

    TOrientation PrinterOrientation = TOrientation::Portrait;
    TPrinterResolution ReportedResolution;
    TPaper PrinterPaper = TPaper::Letter;
    TSheetKind PrinterSheet = TSheetKind::Grating;
    QString Name = QStringLiteral("recorder");
    // Called at every BeginDoc, before it records anything.
    std::function<void()> OnBeginDoc;
    // When positive, the BeginDoc call with this 1-based number throws EPrintError.
    int FailAtBeginDoc = 0;

    mutable std::vector<TCall> Calls;
    std::vector<TDocument> Documents;

    TOrientation Orientation() const override;
    void SetPenWidth(int dots) override;
    void SetPenColor(TColor color) override;
    void BeginDoc(int dotsPerInch) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text) override;
    void EndDoc() override;
    TPaper Paper() const override { return PrinterPaper; }
    TSheetKind Sheet() const override { return PrinterSheet; }
    TPrinterResolution Resolution() const override { return ReportedResolution; }
    QString PrinterName() const override { return Name; }

private:
    int m_penWidth = 0;
    TColor m_penColor = 0;
    int m_x = 0;
    int m_y = 0;
    int m_beginCount = 0;
};
