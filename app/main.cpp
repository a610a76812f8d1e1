#include "app/application.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"

int main(int argc, char *argv[])
{
    // Options of the program's own are answered without a window or a display.
    if (WantsCommandLine(argc, argv))
        return RunCommandLine(argc, argv);
    if (int answered = 0; TApplication::AnswerWithoutDisplay(argc, argv, &answered))
        return answered;
    TApplication app(argc, argv);
    app.LoadTranslations();
    app.ProcessCommandLine();
    // The printer as chosen in setup, and what the printers say of themselves.
    TSelectedPrinter printer;
    PrinterCatalog printers;
    TForm1 Form1(printer, printers);
    Form1.ShowCentred();
    return app.exec();
}
