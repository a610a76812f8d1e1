/*
 * Builds a print request from the chosen printer and field values, then runs it as a job or only
 * lays out its sheet.
 */
#include "print_now.h"

#include "printing/cups_printer_info.h"
#include "printing/print_document.h"
#include "printing/print_job.h"
#include "printing/print_target.h"

void printNow(const SelectedPrinter &printer, LpiChoice lpi, int dpi, int copies)
{
    const PrintRequest request = printer.request(lpi, dpi, copies);
    runPrintJob(request, *makePrintTarget(request));
}

Sheet sheetFor(const SelectedPrinter &printer, LpiChoice lpi, int dpi)
{
    const PrintRequest request = printer.request(lpi, dpi, 1);
    // Printing to a file has no queue to ask.
    const CupsQueueInfo queue = printer.printsToFile() ? CupsQueueInfo() : CupsPrinterInfo::query(printer.queue);
    return makeSheet(request, devicePageFor(queue, request));
}
