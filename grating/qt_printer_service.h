#pragma once

#include "grating/painter_surface.h"
#include "grating/printer_service.h"

#include <QString>

#include <memory>

class QPrinter;

// The printer that setup and printing share for the whole run, as the window
// presents it: Letter paper (whatever the locale), portrait, the default queue.
std::unique_ptr<QPrinter> MakeSelectedPrinter();

// The paper orientation currently set on `printer`.
TOrientation PrinterOrientation(const QPrinter &printer);

// Prints through the selected printer. Each job is drawn by Qt's PDF engine
// at the resolution asked for and submitted to CUPS as one document; a job is
// handed over only when it is complete, so a failure never half-prints it.
class TQtPrinterService : public TPrinterService
{
public:
    explicit TQtPrinterService(QPrinter &printer);
    ~TQtPrinterService() override;

    QPrinter &Printer() const { return m_printer; }

    TOrientation Orientation() const override;
    void SetPenWidth(int dots) override;
    void SetPenColor(TColor color) override;
    void BeginDoc(int dotsPerInch) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void EndDoc() override;

private:
    struct TJob;

    QPrinter &m_printer;
    TPainterSurface m_surface;
    std::unique_ptr<TJob> m_job;
};
