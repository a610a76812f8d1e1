#pragma once

#include "grating/ruling_plan.h"
#include "grating/sheet.h"

#include <stdexcept>
#include <string>

class QString;
class TPrinterService;

// A failure of printing, with a message meant for the person at the window.
class EPrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    explicit EPrintError(const QString &message);
};

// Lines closer than two dots touch each other, and a step of zero or less
// stacks them on the left edge: neither is a grating. Throws EPrintError
// saying what was entered and what would work.
void CheckRulingPlan(const TRulingPlan &plan, TLpiChoice lpi, int32_t dpi);

// The least resolution that still leaves a gap between the lines.
int32_t LeastGratingDpi(TLpiChoice lpi);

// How a print command that runs away from the window is steered: called
// on the command's thread.
class TPrintControl
{
public:
    virtual ~TPrintControl() = default;
    // Once the printer has been asked about itself and before anything is
    // drawn: false drops the command; may change the resolution.
    virtual bool Confirm(int32_t &dpi) = 0;
    // Asked before every copy after the first: true ends the command there.
    virtual bool StopRequested() = 0;
    // `done` copies have been handed over so far.
    virtual void CopyDone(int32_t done) = 0;
};

// The sheet the printer's choices make, laid out once per command: the
// grating of `plan` (refused as CheckRulingPlan says) or the test sheet.
TSheet MakeSheet(const TPrinterService &printer, const TRulingPlan &plan, TLpiChoice lpi, int32_t dpi,
                 TOrientation orientation);

// Prints `copies` gratings, each a job of its own with one page.
void PrintGrating(TPrinterService &printer, TLpiChoice lpi, int32_t dpi, int32_t copies,
                  TPrintControl *control = nullptr);
