#include "app/application.h"
#include "app/main_window.h"
#include "grating/qt_printer_service.h"

#include <QPrinter>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    // One selected printer for the whole run, shared by setup and printing.
    const std::unique_ptr<QPrinter> printer = MakeSelectedPrinter();
    TQtPrinterService printService(*printer);
    TForm1 Form1(*printer, printService);
    Form1.ShowCentred();
    return app.exec();
}
