#pragma once

#include "printing/cups_printer_info.h"
#include "printing/printer_catalog.h"
#include "grating/line_drawing.h"
#include "grating/printer_service.h"
#include "printing/selected_printer.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPair>

#include <memory>
#include <mutex>

class TCupsSession;
struct TCupsFailure;

// A page `pages` times over as one complete PDF document, drawn by Qt's PDF
// engine at `dpi` with one unit a dot, the origin at the printable area's
// top-left, its page exactly `paper` (portrait, in points: the layout's
// own page size is in whole points). Throws EPrintError when the document
// cannot be made whole.
QByteArray RenderPdf(const TLineDrawing &drawing, const QPageLayout &layout, int dpi, int pages, QSizeF paper);

// Prints through CUPS. Each job is drawn as a PDF document in memory and
// handed to CUPS only when it is complete, so a failure never half-prints
// it; copies that come out the same share one document. A PDF file gets
// every copy of a command as a page of its own, written when the last copy
// is drawn. A command asks about the printer and sends every copy over one
// connection, within one time limit. What the window reads between
// commands (resolution, paper, state) is what the newest question learned;
// Refresh() asks again in the background.
class TCupsPrinterService : public TPrinterService
{
public:
    explicit TCupsPrinterService(TSelectedPrinter &printer);
    ~TCupsPrinterService() override;

    TSelectedPrinter &Printer() const { return m_printer; }
    // The printers there are, for printer setup.
    TCupsPrinterCatalog &PrinterInfo() const { return m_catalog; }

    void BeginCommand(int copies) override;
    void EndCommand() override;
    void Interrupt() override;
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
    QString WaitReason() const override;
    void Refresh() override;

private:
    // What the last question learned, if it was about the printer selected
    // now; during a print command, what the command's own question learned.
    TCupsQueueInfo Known() const;
    const QByteArray &Document(int pages);
    // True when the last document made is the page drawn now.
    bool HasDocument(int pages) const;
    void WriteFile(const QByteArray &document);
    // Sends the page drawn as one job, made while its document is drawn.
    void Submit();
    QList<QPair<QByteArray, QByteArray>> JobOptions();
    // The page a job at `dpi` is drawn on, from what is known of its queue.
    static QPageLayout Layout(const TCupsQueueInfo &info, const TSelectedPrinter &printer, int dpi);
    // Its device page: the description's, else one assumed from the margins.
    static TDevicePage Device(const TCupsQueueInfo &info, const TSelectedPrinter &printer, int dpi);
    // The description's choices a job at `dpi` carries; null without a description.
    static const TDeviceMode *DeviceMode(const TCupsQueueInfo &info, const TSelectedPrinter &printer, int dpi);
    [[noreturn]] void FailSubmission(const TCupsFailure &failure, bool unreachable);

    TSelectedPrinter &m_printer;
    mutable TCupsPrinterCatalog m_catalog;
    struct TKnown;
    std::shared_ptr<TKnown> m_known;
    TLineDrawing m_drawing;
    bool m_drawingPage = false;
    int m_dpi = 0;
    QPageLayout m_layout;
    QSizeF m_paper; // exactly, in points, portrait

    // The command under way: the printer as selected when it began, the
    // queue it asked about and its one connection.
    TSelectedPrinter m_command;
    int m_copies = 0;
    int m_pagesDrawn = 0;
    QString m_queue; // empty when printing to a file
    TCupsQueueInfo m_target;
    std::mutex m_sessionLock; // Interrupt() comes from another thread
    bool m_interrupted = false;
    std::shared_ptr<TCupsSession> m_session;
    QList<QPair<QByteArray, QByteArray>> m_options;
    int m_optionsDpi = 0;

    // The last document made, kept because the next copy is almost always
    // the same page.
    struct TDocument {
        TLineDrawing Drawing;
        QPageLayout Layout;
        QSizeF Paper;
        int Dpi = 0;
        int Pages = 0;
        QByteArray Pdf;
    } m_document;
};
