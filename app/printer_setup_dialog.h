#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PrinterCatalog;
class TSheetChoices;
struct TCupsQueueInfo;
struct TCupsQueueList;
struct TSelectedPrinter;

// Chooses the printer (a CUPS queue or a PDF file), the page, the paper
// and its orientation for the selected printer, and shows the chosen
// printer's resolution; it prints nothing itself. It asks the printing
// service in the background and says so while it waits: the list of
// printers from one answer, then only the printer chosen about itself.
class TPrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TPrinterSetupDialog(PrinterCatalog &printers, QWidget *parent = nullptr);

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
    void QueuesListed(const TCupsQueueList &list);
    void QueueDescribed(const QString &queue, const TCupsQueueInfo &info);
    void Browse();

    PrinterCatalog &m_info;
    QString m_wanted; // the queue to select once the list comes; empty: the default
    bool m_wantsFile = false;
    bool m_listing = false;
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
