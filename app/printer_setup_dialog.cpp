/*
 * Fills in a printer setup form from a SelectedPrinter and writes the choices back only when the
 * dialog is accepted. Both ways in, open and execute, load the form first; open then hands the
 * result over through the finished signal, while execute waits and applies it itself. The printer
 * list and each printer's resolution come from the PrinterCatalog as signals, so the form shows
 * interim text until they arrive, and m_listing marks the time when the list is still awaited.
 * Each change of printer or orientation asks for the resolution again, and the answer decides
 * whether another DPI is offered. A PDF target passes one more gate before acceptance, a question
 * about replacing a file that exists.
 */
#include "printer_setup_dialog.h"

#include "app/sheet_choices.h"
#include "grating/grating_summary.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QDir>
#include <QVBoxLayout>

namespace {

// The item data of the PDF entry: no queue has an empty name.
const QString kPdfEntry;
// A line edit's frame and text margins, both sides together.
constexpr int kFieldMargins = 24;

} // namespace

// Builds the question without showing it: the caller connects to finished, opens the box and
// compares clickedButton() with what it gets in `replace`, which must not be null. The box deletes
// itself once closed, so its pointer and the button's are of no use after that.
QMessageBox *PrinterSetupDialog::replaceQuestion(const QString &file, QWidget *parent, QPushButton **replace)
{
    const QFileInfo info(file);
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Replace File"),
                                tr("\"%1\" already exists. Do you want to replace it?").arg(info.fileName()),
                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("ReplaceQuestion"));
    box->setInformativeText(tr("A file with this name is already in \"%1\". Printing replaces what it holds.")
                                .arg(QDir::toNativeSeparators(info.absolutePath())));
    *replace = box->addButton(tr("&Replace"), QMessageBox::AcceptRole);
    (*replace)->setObjectName(QStringLiteral("ReplaceBtn"));
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    // Both Enter and Escape lead to Cancel, so replacing a file takes a deliberate press of
    // Replace.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

PrinterSetupDialog::PrinterSetupDialog(PrinterCatalog &printers, QWidget *parent)
    : QDialog(parent)
    , m_info(printers)
    , m_printers(new QComboBox(this))
    , m_serviceState(new QLabel(this))
    , m_file(new QLineEdit(this))
    , m_browse(new QPushButton(tr("&Browse..."), this))
    , m_resolution(new QLineEdit(this))
    , m_portrait(new QRadioButton(tr("P&ortrait"), this))
    , m_landscape(new QRadioButton(tr("&Landscape"), this))
    , m_sheetChoices(new SheetChoices(this))
    , m_useDpi(new QPushButton(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Printer Setup"));
    m_printers->setObjectName(QStringLiteral("PrinterCombo"));
    m_file->setObjectName(QStringLiteral("FileEdit"));
    m_resolution->setObjectName(QStringLiteral("ResolutionLabel"));
    m_serviceState->setObjectName(QStringLiteral("ServiceStateLabel"));
    m_portrait->setObjectName(QStringLiteral("PortraitRad"));
    m_landscape->setObjectName(QStringLiteral("LandscapeRad"));
    m_file->setPlaceholderText(tr("File to write the grating to"));
    m_file->setAccessibleName(tr("PDF file"));
    // Wide enough to show its hint whole, in every language.
    m_file->setMinimumWidth(m_file->fontMetrics().horizontalAdvance(m_file->placeholderText()) + kFieldMargins);
    m_browse->setAccessibleDescription(tr("Choose the PDF file in a file dialog"));
    m_serviceState->setWordWrap(true);
    m_serviceState->hide();
    // Read-only text rather than a label, so a screen reader reads what it says.
    m_resolution->setReadOnly(true);
    m_useDpi->setObjectName(QStringLiteral("UseDpiBtn"));
    // Without this the button would become the default one when it gets the focus, and Enter would
    // press it instead of OK.
    m_useDpi->setAutoDefault(false);
    m_useDpi->hide();
    m_resolution->setFrame(false);
    // The field takes the window's own background, so that with no frame it looks like plain text.
    QPalette plain = m_resolution->palette();
    plain.setBrush(QPalette::Base, plain.brush(QPalette::Window));
    m_resolution->setPalette(plain);
    // A field does not grow with its text as a label does: shown whole all the same.
    connect(m_resolution, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_resolution->setMinimumWidth(m_resolution->fontMetrics().horizontalAdvance(text) + kFieldMargins);
    });

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(m_browse);

    auto *printerLabel = new QLabel(tr("&Printer:"), this);
    printerLabel->setBuddy(m_printers);
    auto *fileLabel = new QLabel(tr("&File:"), this);
    fileLabel->setBuddy(m_file);
    auto *resolutionLabel = new QLabel(tr("Resolution:"), this);
    resolutionLabel->setBuddy(m_resolution);
    m_resolution->setAccessibleName(tr("Printer resolution"));

    auto *resolutionRow = new QHBoxLayout;
    resolutionRow->addWidget(m_resolution, 1);
    resolutionRow->addWidget(m_useDpi);

    auto *form = new QFormLayout;
    form->addRow(printerLabel, m_printers);
    form->addRow(m_serviceState);
    form->addRow(resolutionLabel, resolutionRow);
    form->addRow(fileLabel, fileRow);
    // The tab order is the order on screen, the read-only resolution in its place.
    setTabOrder(m_printers, m_resolution);
    setTabOrder(m_resolution, m_useDpi);
    setTabOrder(m_useDpi, m_file);
    setTabOrder(m_file, m_browse);
    m_sheetChoices->addRows(form, m_browse, m_portrait);
    setTabOrder(m_portrait, m_landscape);

    auto *orientation = new QGroupBox(tr("Orientation"), this);
    auto *orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &PrinterSetupDialog::acceptAskingToReplace);
    // Only records the choice; nothing is typed into the window here. The button is disabled and
    // reworded to show that the choice was taken, until offerDpi sets it up afresh.
    connect(m_useDpi, &QPushButton::clicked, this, [this] {
        m_chosenDpi = m_offeredDpi;
        m_useDpi->setEnabled(false);
        m_useDpi->setText(tr("%1 DPI Chosen").arg(m_chosenDpi));
    });
    // Serves open() alone: under execute() m_opened is null and nothing is applied here. The
    // pointer is dropped on Cancel too, so no printer is held on to after its opening ends.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted && m_opened)
            applyTo(*m_opened);
        m_opened = nullptr;
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::updateFileRow);
    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::updateResolution);
    // The two buttons exclude each other, so this one signal tells of a change in either
    // direction. Connecting the landscape button as well would run the update twice for each
    // change.
    connect(m_portrait, &QRadioButton::toggled, this, &PrinterSetupDialog::updateResolution);
    connect(m_file, &QLineEdit::textChanged, this, &PrinterSetupDialog::updateFileRow);
    connect(m_browse, &QPushButton::clicked, this, &PrinterSetupDialog::browse);
    // The catalog is shared with the window, so answers to its questions arrive here too; both
    // slots check that an answer is wanted before using it.
    connect(&m_info, &PrinterCatalog::queuesListed, this, &PrinterSetupDialog::queuesListed);
    connect(&m_info, &PrinterCatalog::queueDescribed, this, &PrinterSetupDialog::queueDescribed);
}

// Returns at once. `printer` is written to when the dialog finishes, so it must live until then.
void PrinterSetupDialog::open(SelectedPrinter &printer)
{
    loadFrom(printer);
    m_opened = &printer;
    // Its size for what it now shows, so that it is placed by that size.
    adjustSize();
    QDialog::open();
}

// Blocks until the dialog is closed. False means cancelled, with `printer` left as it was.
bool PrinterSetupDialog::execute(SelectedPrinter &printer)
{
    loadFrom(printer);
    if (exec() != QDialog::Accepted)
        return false;
    applyTo(printer);
    return true;
}

// Call it before the printer's answer comes in: the value is read only when an offer is worked
// out, and setting it does not renew one already shown. Zero or less means no offer is made.
void PrinterSetupDialog::setTypedDpi(int dpi)
{
    m_typedDpi = dpi;
}

void PrinterSetupDialog::loadFrom(const SelectedPrinter &printer)
{
    // A chosen DPI and a permission to replace a file belong to one opening of the dialog.
    m_chosenDpi = 0;
    m_replaceAllowed.clear();
    // Queues come and go; list them as they are now, from one answer.
    m_printers->clear();
    m_printers->addItem(tr("PDF file"), kPdfEntry);
    // The wanted printer cannot be selected yet, as the list holds only the PDF entry for now;
    // queuesListed selects it.
    m_wanted = printer.queue;
    m_wantsFile = printer.printsToFile();
    // Set before the question is put, since queuesListed ignores a list that comes while this is
    // false.
    m_listing = true;
    m_serviceState->setText(tr("Asking the printing service (CUPS) for its printers…"));
    m_serviceState->setVisible(true);
    m_info.listQueues();
    m_file->setText(printer.fileName);
    (printer.orientation == Orientation::Landscape ? m_landscape : m_portrait)->setChecked(true);
    m_sheetChoices->loadFrom(printer);
    updateFileRow();
    updateResolution();
}

void PrinterSetupDialog::queuesListed(const CupsQueueList &list)
{
    // One list is taken for each loading of the form. A later one would clear the combo box and
    // undo what the user has chosen since.
    if (!m_listing)
        return;
    m_listing = false;
    // Clearing and refilling would signal index changes and could ask about printers passed over
    // on the way. The two updates are called once by hand below, when the final entry is set.
    const QSignalBlocker quiet(m_printers);
    m_printers->clear();
    for (const CupsQueueList::tEntry &entry : list.queues) {
        // A queue "desk1" described as "Front Desk" shows as "Front Desk (desk1)"; with no
        // description, or the same one, just as "desk1". Both go in with one arg call, so a "%2"
        // within a description is not taken for a placeholder.
        const QString label = entry.description.isEmpty() || entry.description == entry.queue
            ? entry.queue
            : QStringLiteral("%1 (%2)").arg(entry.description, entry.queue);
        m_printers->addItem(label, entry.queue);
    }
    m_printers->addItem(tr("PDF file"), kPdfEntry);
    const bool reached = list.answered;
    m_serviceState->setVisible(!reached || list.queues.isEmpty());
    m_serviceState->setText(!reached ? tr("The printing service (CUPS) is not running or does not answer, so no "
                                          "printer can be listed. Start it and open this dialog again, or print "
                                          "to a PDF file.")
                                     : tr("No printer is installed. Install one, or print to a PDF file."));
    // No queue named: the default one, which comes first.
    const int current = m_wantsFile ? m_printers->findData(kPdfEntry)
        : m_wanted.isEmpty()        ? 0
                                    : m_printers->findData(m_wanted);
    // findData gives -1 for a printer that is gone, and the first entry is taken instead. With no
    // queues at all that is the PDF entry.
    m_printers->setCurrentIndex(current >= 0 ? current : 0);
    updateFileRow();
    updateResolution();
    fitContents();
}

// Grows the dialog for its new contents but never shrinks it. The height is worked out for the
// final width, because wrapped text needs fewer lines in a wider window: at 400 wide and 300 high,
// with a hint 460 wide that needs 340, it becomes 460 by 340; if 280 were enough, it would stay
// 300 high.
void PrinterSetupDialog::fitContents()
{
    if (!layout())
        return;
    layout()->activate();
    const int width = std::max(this->width(), sizeHint().width());
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    resize(width, std::max(this->height(), height));
}

// Sets either the queue or the file name and clears the other, so that the former target does not
// linger beside the new one.
void PrinterSetupDialog::applyTo(SelectedPrinter &printer) const
{
    const QString queue = m_printers->currentData().toString();
    if (queue == kPdfEntry) {
        printer.fileName = chosenFile();
        printer.queue.clear();
    } else {
        printer.fileName.clear();
        printer.queue = queue;
    }
    printer.orientation = m_landscape->isChecked() ? Orientation::Landscape : Orientation::Portrait;
    m_sheetChoices->applyTo(printer);
}

void PrinterSetupDialog::updateFileRow()
{
    const bool toFile = m_printers->currentData().toString() == kPdfEntry;
    m_file->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    // Trimmed as in chosenFile, so a name of blanks alone does not enable OK for a PDF file.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!toFile || !m_file->text().trimmed().isEmpty());
}

// The name that will be written: "ruling" gives "ruling.pdf", "a.PDF" stays, "a.txt" gives
// "a.txt.pdf", and a blank field stays empty rather than becoming ".pdf".
QString PrinterSetupDialog::chosenFile() const
{
    QString file = m_file->text().trimmed();
    if (!file.isEmpty() && !file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QLatin1String(".pdf");
    return file;
}

void PrinterSetupDialog::acceptAskingToReplace()
{
    const QString file = chosenFile();
    const QFileInfo info(file);
    // The permission holds for exactly the name it was given for; any other existing file is asked
    // about.
    if (m_printers->currentData().toString() != kPdfEntry || !info.exists() || file == m_replaceAllowed) {
        accept();
        return;
    }
    // Cancel goes back to the dialog.
    QPushButton *replace = nullptr;
    QMessageBox *box = replaceQuestion(file, this, &replace);
    // The name is captured by value, so the permission goes to the file the question named.
    // Closing the box in any way but Replace counts as Cancel.
    connect(box, &QMessageBox::finished, this, [this, box, replace, file] {
        if (box->clickedButton() != replace) {
            m_file->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_replaceAllowed = file;
        accept();
    });
    box->open();
}

// Called with null to withdraw an offer, and with a printer's answer to make one. Either way an
// earlier choice is forgotten, as it was made for the earlier offer.
void PrinterSetupDialog::offerDpi(const CupsQueueInfo *info)
{
    m_chosenDpi = 0;
    m_offeredDpi = 0;
    const Orientation orientation = m_landscape->isChecked() ? Orientation::Landscape : Orientation::Portrait;
    // An offer needs a resolution the printer really reported and a typed one it does not support.
    // With 1000 typed and a printer that supports 300 and 600, usually 600, the button reads "Use
    // 600 DPI"; with 300 typed it stays hidden.
    if (info && info->answered && info->resolution.isReported() && m_typedDpi > 0
        && !info->resolution.supports(m_typedDpi, orientation))
        m_offeredDpi = PrinterResolution::across(info->resolution.usual(), orientation);
    m_useDpi->setVisible(m_offeredDpi > 0);
    m_useDpi->setEnabled(true);
    m_useDpi->setText(tr("&Use %1 DPI").arg(m_offeredDpi));
    m_useDpi->setToolTip(tr("Type %1 DPI in the window's printer resolution, in place of the %2 DPI there now")
                             .arg(m_offeredDpi)
                             .arg(m_typedDpi));
    m_useDpi->setAccessibleDescription(m_useDpi->toolTip());
}

void PrinterSetupDialog::updateResolution()
{
    // The old offer goes at once, not when the answer comes, so it cannot be pressed for a
    // different printer.
    offerDpi(nullptr);
    const QString queue = m_printers->currentData().toString();
    // Neither case has a printer to ask. While the list is awaited the dots stand in, and
    // queuesListed calls this again.
    if (queue == kPdfEntry || m_listing) {
        m_resolution->setText(m_listing ? tr("…") : tr("not reported"));
        return;
    }
    // Shown before asking, so that it cannot overwrite the answer, which queueDescribed puts in
    // its place.
    m_resolution->setText(tr("asking the printer…"));
    m_info.describeQueue(queue);
}

void PrinterSetupDialog::queueDescribed(const QString &queue, const CupsQueueInfo &info)
{
    // An answer about a printer no longer chosen is of no use here, nor
    // one the window asked about the default printer (its empty name is
    // also the PDF entry's) while the list is still to come.
    const QString current = m_printers->currentData().toString();
    if (m_listing || current == kPdfEntry || queue != current)
        return;
    if (!info.answered) {
        m_resolution->setText(tr("not known: the printing service did not answer"));
        return;
    }
    m_resolution->setText(describePrinterResolution(info.resolution));
    offerDpi(&info);
}

void PrinterSetupDialog::browse()
{
    // The file dialog adds ".pdf" itself, so that it asks about the file
    // that will be written, not the one typed.
    QFileDialog dialog(this, tr("Print to PDF File"), QString(), tr("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Starts from the name with its ".pdf", the same one OK would use.
    if (!m_file->text().trimmed().isEmpty())
        dialog.selectFile(chosenFile());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The permission below is compared with chosenFile(). If the name picked has another ending,
    // such as "a.txt", chosenFile() makes it "a.txt.pdf", the two differ, and OK still asks if
    // that file exists.
    const QString file = dialog.selectedFiles().constFirst();
    m_file->setText(file);
    // It has asked about a file that exists.
    m_replaceAllowed = file;
}
