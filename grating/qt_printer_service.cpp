/*
 * Prints by drawing each document into a PDF and, unless the output is a named PDF file, handing
 * that PDF to CUPS. BeginDoc builds a TJob with the output, its writer and its painter, and points
 * m_surface at the painter. MoveTo and LineTo then draw through the surface, and EndDoc detaches
 * it, closes the PDF and submits the spooled file. Failures leave as EPrintError, with CUPS errors
 * put into fuller words by cupsFailure.
 */
#include "qt_printer_service.h"

#include "grating/print_command.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>


namespace {

[[noreturn]] void fail(const QString &message)
{
    throw EPrintError(message.toStdString());
}

// Opens a connection only to learn whether one can be made, waiting at most 5000 ms, and closes it
// again.
bool schedulerReachable()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

bool destinationExists(const QByteArray &name)
{
    // The destination returned is the caller's to free; a count of 0 covers a lookup that found
    // nothing.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    cupsFreeDests(dest ? 1 : 0, dest);
    return dest != nullptr;
}

// CUPS's own words are terse ("No such file or directory" for a vanished
// queue); say what happened and what to do, keeping them as the detail.
QString cupsFailure(const QString &printer)
{
    // Status and text are read before anything else, because the checks below make CUPS calls of
    // their own that can replace the last error.
    const ipp_status_t status = cupsLastError();
    const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
    if (!schedulerReachable()) {
        return QStringLiteral("The printing service (CUPS) cannot be reached (%1). "
                              "Check that it is running, then print again.")
            .arg(reason);
    }
    // The lookup catches a queue that is gone although CUPS reported some other status; it is
    // skipped when the status alone settles the matter.
    if (status == IPP_STATUS_ERROR_NOT_FOUND || !destinationExists(printer.toLocal8Bit())) {
        return QStringLiteral("The printer \"%1\" no longer exists. Choose another printer in printer setup.")
            .arg(printer);
    }
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        return QStringLiteral("The printer \"%1\" is not accepting jobs at the moment (%2). "
                              "Ask its administrator to enable it, or choose another printer in printer setup.")
            .arg(printer, reason);
    }
    return QStringLiteral("The printer \"%1\" refused the job: %2").arg(printer, reason);
}

} // namespace

// The order of the members matters. They are destroyed in reverse, so the painter ends before its
// writer goes, and the writer finishes before the spool file it writes to is closed and removed.
struct TQtPrinterService::TJob {
    QString Destination; // empty when printing to a PDF file
    QTemporaryFile Spool{QDir::tempPath() + QStringLiteral("/diffraction-grating-XXXXXX.pdf")};
    std::unique_ptr<QPdfWriter> Writer;
    QPainter Painter;
};

std::unique_ptr<QPrinter> MakeSelectedPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Portrait);
    if (printer->outputFormat() == QPrinter::NativeFormat && printer->printerName().isEmpty()) {
        // No default queue: take the first one rather than none at all.
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty())
            printer->setPrinterName(names.first());
    }
    return printer;
}

TQtPrinterService::TQtPrinterService(QPrinter &printer)
    : m_printer(printer)
{
}

// Defined here because destroying the job needs the complete TJob, which the header only declares.
TQtPrinterService::~TQtPrinterService() = default;

TOrientation PrinterOrientation(const QPrinter &printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? TOrientation::Landscape
                                                                        : TOrientation::Portrait;
}

TOrientation TQtPrinterService::Orientation() const
{
    return PrinterOrientation(m_printer);
}

void TQtPrinterService::SetPenWidth(int dots)
{
    m_surface.SetPenWidth(dots);
}

void TQtPrinterService::SetPenColor(TColor color)
{
    m_surface.SetPenColor(color);
}

void TQtPrinterService::BeginDoc(int dotsPerInch)
{
    // The surface lets go first: resetting m_job destroys the painter it may still point to.
    m_surface.Begin(nullptr);
    m_job.reset(); // a job left unfinished by a failure is dropped, never sent
    if (dotsPerInch <= 0)
        fail(QStringLiteral("Cannot print at %1 DPI.").arg(dotsPerInch));

    // Stays local until its painter has begun, so a failure at any step below leaves m_job null
    // and a later EndDoc does nothing.
    auto job = std::make_unique<TJob>();
    const bool toFile = m_printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile && !m_printer.outputFileName().isEmpty()) {
        job->Writer = std::make_unique<QPdfWriter>(m_printer.outputFileName());
    } else {
        // PDF output without a file name gets an empty destination on purpose, which leads it into
        // the same error branch as a missing printer.
        job->Destination = toFile ? QString() : m_printer.printerName();
        if (job->Destination.isEmpty()) {
            // Qt falls back to PDF output when it finds no printer at all.
            const bool noPrinters = QPrinterInfo::availablePrinterNames().isEmpty();
            fail(noPrinters ? QStringLiteral("No printer is installed. Install a printer, or choose to print to a PDF "
                                             "file in printer setup.")
                            : toFile ? QStringLiteral("No PDF file is chosen. Choose a file name in printer setup.")
                                     : QStringLiteral("No printer is chosen. Choose a printer in printer setup."));
        }
        if (!job->Spool.open())
            fail(QStringLiteral("Cannot prepare the print job: %1").arg(job->Spool.errorString()));
        job->Writer = std::make_unique<QPdfWriter>(&job->Spool);
    }

    job->Writer->setPageLayout(m_printer.pageLayout());
    // At this resolution one painter unit is one dot, so the surface's coordinates need no
    // scaling. Layout and resolution are set before the painter begins, since they shape the page
    // it opens.
    job->Writer->setResolution(dotsPerInch);
    job->Writer->setCreator(QStringLiteral("Diffraction Grating Printer"));
    if (!job->Painter.begin(job->Writer.get())) {
        fail(job->Destination.isEmpty()
                 ? QStringLiteral("Cannot write the PDF file \"%1\". Check that its folder exists and is writable.")
                       .arg(m_printer.outputFileName())
                 : QStringLiteral("Cannot start a print job."));
    }
    job->Painter.setRenderHint(QPainter::Antialiasing, false);
    m_job = std::move(job);
    m_surface.Begin(&m_job->Painter);
}

void TQtPrinterService::MoveTo(int x, int y)
{
    m_surface.MoveTo(x, y);
}

void TQtPrinterService::LineTo(int x, int y)
{
    m_surface.LineTo(x, y);
}

void TQtPrinterService::EndDoc()
{
    if (!m_job)
        return;
    m_surface.Begin(nullptr);
    // Taken out of the member so that the job is gone however this function ends, even when it
    // throws.
    std::unique_ptr<TJob> job = std::move(m_job);
    if (!job->Painter.end())
        fail(QStringLiteral("Cannot finish the print job."));
    job->Writer.reset(); // flushes the document
    if (job->Destination.isEmpty())
        return;

    // CUPS reads the spool file by name, so buffered bytes must be written out first. The local
    // job keeps the temporary file in existence until the call below has returned.
    job->Spool.flush();
    const QByteArray destination = job->Destination.toLocal8Bit();
    const QByteArray media = m_printer.pageLayout().pageSize().key().toLatin1();
    cups_option_t *options = nullptr;
    int optionCount = cupsAddOption("media", media.constData(), 0, &options);
    // An empty title: the job carries no document name.
    const int jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, destination.constData(),
                                     QFile::encodeName(job->Spool.fileName()).constData(), "", optionCount, options);
    // Freed before the result is checked, because fail() throws and would skip it.
    cupsFreeOptions(optionCount, options);
    // A job number of 0 means that CUPS did not take the job; cupsFailure then explains the last
    // error, so no other CUPS request should come between.
    if (jobId == 0)
        fail(cupsFailure(job->Destination));
}
