#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCupsPrinterInfo;
class TSheetChoices;
struct TSelectedPrinter;

// Chooses the printer (a CUPS queue or a PDF file), the page, the paper
// and its orientation for the selected printer, and shows the chosen printer's
// resolution; it prints nothing itself.
class TPrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TPrinterSetupDialog(TCupsPrinterInfo &printers, QWidget *parent = nullptr);

    // Shows the dialog for `printer`; on OK the choice becomes the printer's.
    bool Execute(TSelectedPrinter &printer);
    // The same without waiting: the dialog is window-modal and the choice
    // is applied when it is accepted, so a caller (an assistive client's
    // press included) gets back at once. `printer` must outlive the dialog.
    void Open(TSelectedPrinter &printer);

private:
    void LoadFrom(const TSelectedPrinter &printer);
    void ApplyTo(TSelectedPrinter &printer) const;
    void UpdateFileRow();
    void UpdateResolution();
    void Browse();

    TCupsPrinterInfo &m_info;
    QComboBox *m_printers;
    QLabel *m_serviceState;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QLineEdit *m_resolution;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    TSheetChoices *m_sheetChoices;
    QDialogButtonBox *m_buttons;
    TSelectedPrinter *m_opened = nullptr;
};
