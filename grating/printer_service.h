#pragma once

#include "grating/tcolor.h"
#include "grating/page_layout.h"
#include "grating/printer_resolution.h"
#include "grating/ruling_plan.h"
#include "grating/sheet.h"

#include <QString>

// The few things the print command needs from a printer. Coordinates are in
// device dots from the top-left of the printable area.
class TPrinterService
{
public:
    virtual ~TPrinterService() = default;

    // A print command of `copies` copies begins; its copies belong together
    // (one PDF file holds them all, one document serves every job).
    // Where the printer is a service, this is where the command asks it
    // about the printer, once, on the connection its copies then use.
    virtual void BeginCommand(int copies) { (void)copies; }
    // The command is over, however it ended: its connection closes.
    virtual void EndCommand() {}
    // From any thread: the command under way stops waiting for the
    // service at once, as if it had not answered.
    virtual void Interrupt() {}
    virtual TOrientation Orientation() const = 0;
    // The pen belongs to the drawing surface and survives from job to job.
    virtual void SetPenWidth(int dots) = 0;
    virtual void SetPenColor(TColor color) = 0;
    // Starts a job and its only page; a dot is 1/dotsPerInch inch.
    virtual void BeginDoc(int dotsPerInch) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Finishes the page and hands the job to the printing service.
    virtual void EndDoc() = 0;
    // Whether each copy leaves as a print job of its own when its document
    // ends; not so where all the copies go into one file, done or not.
    virtual bool CopiesAreJobs() const { return true; }

    // What is known of the selected printer, never asking it: the window's
    // thread calls these. A print command learns afresh (BeginCommand);
    // Refresh() asks in the background for the next call.
    // What the selected printer says of its resolution; nothing by default.
    virtual TPrinterResolution Resolution() const { return {}; }
    // The selected printer as the user knows it, for messages; empty for
    // a default printer not known yet.
    virtual QString PrinterName() const { return {}; }
    // The paper a job at `dpi` is drawn on, with the printable area.
    virtual QPageLayout PageLayout(int dpi) const
    {
        return GratingPageLayout(AssumedDevicePage({}, dpi, Paper()), Orientation());
    }

    // The paper and the kind of sheet chosen for the selected printer.
    virtual TPaper Paper() const { return TPaper::Letter; }
    virtual TSheetKind Sheet() const { return TSheetKind::Grating; }
    // Writes `text` in `box` (dots), `textHeight` dots high, in the pen's colour.
    virtual void DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text) = 0;
    // Why a job sent now would wait instead of printing (a paused
    // printer), in words for the user; empty when it would not.
    virtual QString WaitReason() const { return {}; }
    // Asks about the selected printer in the background, so that the calls
    // above answer from what it says now.
    virtual void Refresh() {}
};
