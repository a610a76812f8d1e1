#pragma once

#include "controls/tcolor.h"
#include "grating/ruling_plan.h"

// The few things the print command needs from a printer. Coordinates are in
// device dots from the top-left of the printable area.
class TPrinterService
{
public:
    virtual ~TPrinterService() = default;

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
};
