/*
 * Offers the page and the paper as two combo boxes and carries the choices to and from a selected
 * printer. Each entry keeps its enumerator as an int in the item data, so loading and applying
 * depend neither on the order of the entries nor on their translated text.
 */
#include "sheet_choices.h"

#include "printing/selected_printer.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

SheetChoices::SheetChoices(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_sheet(new QComboBox(dialog))
    , m_paper(new QComboBox(dialog))
{
    m_sheet->setObjectName(QStringLiteral("SheetCombo"));
    m_sheet->addItem(tr("Grating"), int(SheetKind::Grating));
    m_sheet->addItem(tr("Test sheet"), int(SheetKind::TestSheet));
    const QString what = tr("What to print: the grating chosen in the window, or a test sheet with the 100, 150 and "
                            "200 LPI gratings side by side and two rulers");
    m_sheet->setToolTip(what);
    m_sheet->setAccessibleName(tr("Page"));
    m_sheet->setAccessibleDescription(what);
    m_paper->setObjectName(QStringLiteral("PaperCombo"));
    m_paper->addItem(tr("Letter (8.5 x 11 in)"), int(Paper::Letter));
    m_paper->addItem(tr("A4 (210 x 297 mm)"), int(Paper::A4));
    m_paper->setAccessibleName(tr("Paper"));
}

void SheetChoices::addRows(QFormLayout *form, QWidget *before, QWidget *after)
{
    auto *sheetLabel = new QLabel(tr("Pa&ge:"), m_dialog);
    sheetLabel->setBuddy(m_sheet);
    auto *paperLabel = new QLabel(tr("P&aper:"), m_dialog);
    paperLabel->setBuddy(m_paper);
    form->addRow(sheetLabel, m_sheet);
    form->addRow(paperLabel, m_paper);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    QWidget::setTabOrder(before, m_sheet);
    QWidget::setTabOrder(m_sheet, m_paper);
    QWidget::setTabOrder(m_paper, after);
}

void SheetChoices::loadFrom(const SelectedPrinter &printer)
{
    // findData gives -1 for a value without an entry, which leaves the box with nothing selected;
    // a new enumerator therefore needs its addItem in the constructor.
    m_sheet->setCurrentIndex(m_sheet->findData(int(printer.sheet)));
    m_paper->setCurrentIndex(m_paper->findData(int(printer.paper)));
}

void SheetChoices::applyTo(SelectedPrinter &printer) const
{
    printer.sheet = SheetKind(m_sheet->currentData().toInt());
    printer.paper = Paper(m_paper->currentData().toInt());
}
