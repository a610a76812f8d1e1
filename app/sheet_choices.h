#pragma once

#include <QObject>

class QComboBox;
class QFormLayout;
class QWidget;
struct SelectedPrinter;

// The printer setup rows for what a sheet holds (the grating or the test
// sheet) and the paper it is printed on, kept with the selected printer.
class SheetChoices : public QObject
{
    Q_OBJECT

public:
    // The combo boxes belong to `dialog`.
    explicit SheetChoices(QWidget *dialog);

    // Adds the two rows, each with a label that gives its box a mnemonic,
    // and puts the boxes between `before` and `after` in the tab order.
    void addRows(QFormLayout *form, QWidget *before, QWidget *after);

    void loadFrom(const SelectedPrinter &printer);
    void applyTo(SelectedPrinter &printer) const;

private:
    QWidget *m_dialog;
    QComboBox *m_sheet;
    QComboBox *m_paper;
};
