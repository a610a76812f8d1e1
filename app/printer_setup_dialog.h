#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

// Chooses the printer (a CUPS queue or a PDF file) and the paper
// orientation for the selected printer; it prints nothing itself.
class TPrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TPrinterSetupDialog(QWidget *parent = nullptr);

    // Shows the dialog for `printer`; on OK the choice becomes the printer's.
    bool Execute(QPrinter &printer);

private:
    void LoadFrom(const QPrinter &printer);
    void ApplyTo(QPrinter &printer) const;
    void UpdateFileRow();
    void Browse();

    QComboBox *m_printers;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QDialogButtonBox *m_buttons;
};
