#include "print_now.h"

#include "printing/cups_printer_info.h"
#include "printing/print_document.h"
#include "printing/print_job.h"
#include "printing/print_target.h"

void printNow(const TSelectedPrinter &printer, TLpiChoice lpi, int dpi, int copies)
{
    const PrintRequest request = printer.request(lpi, dpi, copies);
    runPrintJob(request, *makePrintTarget(request));
}

TSheet sheetFor(const TSelectedPrinter &printer, TLpiChoice lpi, int dpi)
{
    const PrintRequest request = printer.request(lpi, dpi, 1);
    const TCupsQueueInfo queue = printer.PrintsToFile() ? TCupsQueueInfo() : TCupsPrinterInfo::Query(printer.Queue);
    return makeSheet(request, devicePageFor(queue, request));
}
