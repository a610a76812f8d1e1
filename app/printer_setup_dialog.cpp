#include "printer_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The item data of the PDF entry: no queue has an empty name.
const QString kPdfEntry;

} // namespace

TPrinterSetupDialog::TPrinterSetupDialog(QWidget *parent)
    : QDialog(parent)
    , m_printers(new QComboBox(this))
    , m_file(new QLineEdit(this))
    , m_browse(new QPushButton(tr("&Browse..."), this))
    , m_portrait(new QRadioButton(tr("P&ortrait"), this))
    , m_landscape(new QRadioButton(tr("&Landscape"), this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Printer Setup"));
    m_printers->setObjectName(QStringLiteral("PrinterCombo"));
    m_file->setObjectName(QStringLiteral("FileEdit"));
    m_portrait->setObjectName(QStringLiteral("PortraitRad"));
    m_landscape->setObjectName(QStringLiteral("LandscapeRad"));
    m_file->setPlaceholderText(tr("File to write the grating to"));

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(m_browse);

    auto *form = new QFormLayout;
    form->addRow(tr("&Printer:"), m_printers);
    form->addRow(tr("&File:"), fileRow);
    form->addRow(tr("Paper:"), new QLabel(tr("Letter (8.5 x 11 in)"), this));

    auto *orientation = new QGroupBox(tr("Orientation"), this);
    auto *orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_printers, &QComboBox::currentIndexChanged, this, &TPrinterSetupDialog::UpdateFileRow);
    connect(m_file, &QLineEdit::textChanged, this, &TPrinterSetupDialog::UpdateFileRow);
    connect(m_browse, &QPushButton::clicked, this, &TPrinterSetupDialog::Browse);
}

bool TPrinterSetupDialog::Execute(QPrinter &printer)
{
    LoadFrom(printer);
    if (exec() != QDialog::Accepted)
        return false;
    ApplyTo(printer);
    return true;
}

void TPrinterSetupDialog::LoadFrom(const QPrinter &printer)
{
    // Queues come and go; list them as they are now.
    m_printers->clear();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        const QString label = info.description().isEmpty() || info.description() == info.printerName()
            ? info.printerName()
            : QStringLiteral("%1 (%2)").arg(info.description(), info.printerName());
        m_printers->addItem(label, info.printerName());
    }
    m_printers->addItem(tr("PDF file"), kPdfEntry);

    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const int current = m_printers->findData(toFile ? kPdfEntry : printer.printerName());
    m_printers->setCurrentIndex(current >= 0 ? current : 0);
    m_file->setText(printer.outputFileName());
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    UpdateFileRow();
}

void TPrinterSetupDialog::ApplyTo(QPrinter &printer) const
{
    const QString queue = m_printers->currentData().toString();
    if (queue == kPdfEntry) {
        QString file = m_file->text().trimmed();
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            file += QLatin1String(".pdf");
        printer.setOutputFileName(file);
    } else {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
    }
    // A new printer brings its own defaults; the paper stays Letter.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinterSetupDialog::UpdateFileRow()
{
    const bool toFile = m_printers->currentData().toString() == kPdfEntry;
    m_file->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!toFile || !m_file->text().trimmed().isEmpty());
}

void TPrinterSetupDialog::Browse()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Print to PDF File"), m_file->text(),
                                                      tr("PDF files (*.pdf)"));
    if (!file.isEmpty())
        m_file->setText(file);
}
