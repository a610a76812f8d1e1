#pragma once

#include "grating/ruling_plan.h"

#include <QWidget>

#include <memory>

class QPrinter;
class TPrinterService;
class TPrinterSetupDialog;

namespace Ui {
class TForm1;
}

// The program's one window: grating resolution, printer resolution and
// copies, with a toolbar for printer setup, printing and exit.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The window prints through `printService` and sets up `selectedPrinter`;
    // both belong to the application and outlive the window.
    TForm1(QPrinter &selectedPrinter, TPrinterService &printService, QWidget *parent = nullptr);
    ~TForm1() override;

    // Shows the window in the middle of the screen it is on.
    void ShowCentred();

private slots:
    void LPI100RadClick();
    void LPI200RadClick();
    void PrintBtnClick();
    void PrintSetUpBtnClick();
    void ExitBtnClick();
    void LPI150RadClick();
    void PreviewBtnClick();

private:
    TLpiChoice CheckedLpi() const;
    // The printer-resolution field's tooltip tells the grating it gives.
    void UpdateGratingSummary();

    std::unique_ptr<Ui::TForm1> ui;
    TPrinterSetupDialog *PrinterSetupDialog1;
    QPrinter &m_selectedPrinter;
    TPrinterService &m_printService;
};
