#pragma once

#include "grating/print_error.h"
#include "grating/print_request.h"
#include "printing/cups_printer_info.h"
#include "printing/print_document.h"

#include <memory>

// A copy that did not go, with what may yet become of it and of the copies
// before it at the printing service: the job words its count from it.
class CopyFailed : public PrintError
{
public:
    enum class Fate {
        NotTaken,         // the service refused it; the copies before it went
        MayStillPrint,    // it stopped answering while the copy was sent
        TakenMayBeLost,   // it went away: what it held but had not saved may be lost
        DeletedWithQueue, // the queue was deleted, with the jobs it held
    };
    CopyFailed(const QString &message, Fate fate)
        : PrintError(message)
        , fate(fate)
    {
    }
    Fate fate;
};

// No queue was named and CUPS has no default to print to: a command line
// names one instead, as lp's user does.
class NoDefaultQueue : public PrintError
{
public:
    using PrintError::PrintError;
};

// Where one job's documents go: a CUPS queue or a PDF file (tests add a
// recorder). A target belongs to one job and is used on the job's thread,
// except interrupt(), which comes from any thread.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;

    // What the printer says of itself now, asked once per job over the
    // job's own connection. Throws PrintError where it cannot print.
    virtual CupsQueueInfo describe() = 0;
    // The document for the job's sheet; the printer chooses its kind.
    virtual PrintDocument document(const PrintRequest &request, const Sheet &sheet, const CupsQueueInfo &queue,
                                   int pages)
    {
        return makePrintDocument(request, sheet, queue, pages);
    }
    // Hands over one copy (or, where copies are not jobs, all of them).
    // Throws PrintError when it did not go.
    virtual void send(const PrintDocument &document, const PrintRequest &request, const CupsQueueInfo &queue) = 0;
    // Whether each copy leaves as a job of its own; not so for a file,
    // whose one document holds every copy.
    virtual bool copiesAreJobs() const { return true; }
    // From any thread: whatever the job waits for is given up at once.
    virtual void interrupt() {}
};

// Where a request that names no queue prints when CUPS has no default set:
// on its first queue (the window, which shows it), or nowhere, as lp
// (NoDefaultQueue is thrown).
enum class DefaultQueue { FirstIfUnset, SetOnly };

// A CUPS queue or a PDF file, as the request says.
std::unique_ptr<PrintTarget> makePrintTarget(const PrintRequest &request,
                                             DefaultQueue unset = DefaultQueue::FirstIfUnset);
