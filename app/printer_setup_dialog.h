#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRadioButton;
class PrinterCatalog;
class SheetChoices;
struct CupsQueueInfo;
struct CupsQueueList;
struct SelectedPrinter;

// Chooses the printer (a CUPS queue or a PDF file), the page, the paper
// and its orientation for the selected printer, and shows the chosen
// printer's resolution; it prints nothing itself. It asks the printing
// service in the background and says so while it waits: the list of
// printers from one answer, then only the printer chosen about itself.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    PrinterSetupDialog(PrinterCatalog &printers, QWidget *parent = nullptr);

    // Shows the dialog for `printer`; on OK the choice becomes the printer's.
    bool execute(SelectedPrinter &printer);
    // The same without waiting: the dialog is window-modal and the choice
    // is applied when it is accepted, so a caller (an assistive client's
    // press included) gets back at once. `printer` must outlive the dialog.
    void open(SelectedPrinter &printer);

    // The question asked before an existing PDF file is replaced, as the
    // print dialogs of Qt and GTK ask it: the file's name, then what
    // replacing it does; Cancel is the default. Deleted when closed; its
    // Replace button comes back in `replace`.
    static QMessageBox *replaceQuestion(const QString &file, QWidget *parent, QPushButton **replace);

    // The resolution typed in the window, which the dialog offers to
    // replace with the chosen printer's own where that is known and differs.
    void setTypedDpi(int dpi);
    // The resolution the user chose in the dialog for the window's field; 0: none.
    int chosenDpi() const { return m_chosenDpi; }

private:
    void loadFrom(const SelectedPrinter &printer);
    void applyTo(SelectedPrinter &printer) const;
    void updateFileRow();
    void updateResolution();
    void queuesListed(const CupsQueueList &list);
    void queueDescribed(const QString &queue, const CupsQueueInfo &info);
    void browse();
    // The PDF file OK would write to, ".pdf" added where it has none.
    QString chosenFile() const;
    // OK: asks first where the file chosen exists and nobody has said to replace it.
    void acceptAskingToReplace();
    // Grows the dialog where its rows need more room than it has (a note
    // that came after it opened): nothing cut, nothing shrunk.
    void fitContents();
    void offerDpi(const CupsQueueInfo *info);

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
    SheetChoices *m_sheetChoices;
    QPushButton *m_useDpi;
    QDialogButtonBox *m_buttons;
    QString m_replaceAllowed; // a file the user has said may be replaced
    int m_typedDpi = 0;
    int m_chosenDpi = 0;
    int m_offeredDpi = 0;
    SelectedPrinter *m_opened = nullptr;
};
