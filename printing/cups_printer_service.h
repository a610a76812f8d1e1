#pragma once

#include "printing/cups_printer_info.h"
#include "grating/line_drawing.h"
#include "grating/printer_service.h"
#include "printing/selected_printer.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPair>

#include <memory>

class TCupsSession;
struct TCupsFailure;

// A page `pages` times over as one complete PDF document, drawn by Qt's PDF
// engine at `dpi` with one unit a dot, the origin at the printable area's
// top-left. Throws EPrintError when the document cannot be made whole.
QByteArray RenderPdf(const TLineDrawing &drawing, const QPageLayout &layout, int dpi, int pages);

// Prints through CUPS. Each job is drawn as a PDF document in memory and
// handed to CUPS only when it is complete, so a failure never half-prints
// it; copies that come out the same share one document. A PDF file gets
// every copy of a command as a page of its own, written when the last copy
// is drawn. Every exchange with CUPS has a time limit.
class TCupsPrinterService : public TPrinterService
{
public:
    explicit TCupsPrinterService(TSelectedPrinter &printer);
    ~TCupsPrinterService() override;

    TSelectedPrinter &Printer() const { return m_printer; }
    TCupsPrinterInfo &PrinterInfo() const { return m_info; }

    void BeginCommand(int copies) override;
    TOrientation Orientation() const override;
    void SetPenWidth(int dots) override { m_drawing.SetPenWidth(dots); }
    void SetPenColor(TColor color) override { m_drawing.SetPenColor(color); }
    void BeginDoc(int dotsPerInch) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text) override;
    void EndDoc() override;
    bool CopiesAreJobs() const override { return !m_printer.PrintsToFile(); }

    TPrinterResolution Resolution() const override;
    QString PrinterName() const override;
    QPageLayout PageLayout(int dpi) const override;
    TPaper Paper() const override { return m_printer.Paper; }
    TSheetKind Sheet() const override { return m_printer.Sheet; }

private:
    // The queue a job goes to now: the one chosen, else CUPS's default.
    QString Queue() const;
    void ChooseTarget();
    const QByteArray &Document(int pages);
    void WriteFile(const QByteArray &document);
    void Submit(const QByteArray &document);
    QList<QPair<QByteArray, QByteArray>> JobOptions();
    // The description's choices a job at `dpi` carries; null without a description.
    const TDeviceMode *DeviceMode(const TCupsQueueInfo &info, int dpi) const;
    [[noreturn]] void FailSubmission(const TCupsFailure &failure, bool unreachable);

    TSelectedPrinter &m_printer;
    mutable TCupsPrinterInfo m_info;
    TLineDrawing m_drawing;
    bool m_drawingPage = false;
    int m_dpi = 0;
    QPageLayout m_layout;

    // The command under way.
    int m_copies = 0;
    int m_pagesDrawn = 0;
    bool m_targetChosen = false;
    QString m_queue; // empty when printing to a file
    std::unique_ptr<TCupsSession> m_session;
    std::shared_ptr<TCupsDestination> m_destination;
    QList<QPair<QByteArray, QByteArray>> m_options;
    int m_optionsDpi = 0;

    // The last document made, kept because the next copy is almost always
    // the same page.
    struct TDocument {
        TLineDrawing Drawing;
        QPageLayout Layout;
        int Dpi = 0;
        int Pages = 0;
        QByteArray Pdf;
    } m_document;
};
