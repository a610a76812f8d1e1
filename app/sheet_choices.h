#pragma once

#include <QObject>

class QComboBox;
class QFormLayout;
class QWidget;
struct TSelectedPrinter;

// The printer setup rows for what a sheet holds (the grating or the test
// sheet) and the paper it is printed on, kept with the selected printer.
class TSheetChoices : public QObject
{
    Q_OBJECT

public:
    // The combo boxes belong to `dialog`.
    explicit TSheetChoices(QWidget *dialog);

    // Adds the two rows, each with a label that gives its box a mnemonic,
    // and puts the boxes between `before` and `after` in the tab order.
    void AddRows(QFormLayout *form, QWidget *before, QWidget *after);

    void LoadFrom(const TSelectedPrinter &printer);
    void ApplyTo(TSelectedPrinter &printer) const;

private:
    QWidget *m_dialog;
    QComboBox *m_sheet;
    QComboBox *m_paper;
};
