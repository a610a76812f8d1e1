#include "app/application.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"

int main(int argc, char *argv[])
{
    // Options of the program's own are answered without a window or a display.
    if (wantsCommandLine(argc, argv))
        runCommandLine(argc, argv);
    if (int answered = 0; Application::answerWithoutDisplay(argc, argv, &answered))
        return answered;
    Application app(argc, argv);
    app.installTranslations();
    app.processCommandLine();
    // The printer as chosen in setup, and what the printers say of themselves.
    SelectedPrinter printer;
    PrinterCatalog printers;
    MainWindow mainWindow(printer, printers);
    mainWindow.showCentred();
    return app.exec();
}
