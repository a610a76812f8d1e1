#include "cups_printer_service.h"

#include "printing/cups_connection.h"
#include "printing/cups_messages.h"
#include "grating/print_command.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "printing/cups_library.h"

#include <algorithm>

namespace {

struct TPrintWords {
    Q_DECLARE_TR_FUNCTIONS(TCupsPrinterService)
};

[[noreturn]] void fail(const QString &message)
{
    throw EPrintError(message);
}

const QByteArray kPdfTrailer = QByteArrayLiteral("%%EOF\n");

} // namespace


QByteArray RenderPdf(const TLineDrawing &drawing, const QPageLayout &layout, int dpi, int pages)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Qt moves the origin to the margins in whole units of the
        // resolution; the device's grid may start a fraction of a dot off
        // (a printable edge of 14 pt is 116.67 dots at 600 DPI), so the
        // page is written whole and the origin moved exactly.
        QPageLayout full = layout;
        full.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(full);
        writer.setResolution(dpi);
        writer.setCreator(QStringLiteral("Diffraction Grating Printer"));
        QPainter painter;
        if (!painter.begin(&writer))
            fail(TPrintWords::tr("The print job could not be started: Qt's PDF writer refused it."));
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QMarginsF origin = layout.margins(QPageLayout::Point);
        painter.translate(origin.left() * dpi / 72, origin.top() * dpi / 72);
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !writer.newPage())
                fail(TPrintWords::tr("The print job could not be made: a new page was refused."));
            drawing.Render(painter);
        }
        if (!painter.end())
            fail(TPrintWords::tr("The print job could not be finished."));
    }
    // A document that does not end in its trailer is cut short somewhere.
    if (!pdf.endsWith(kPdfTrailer))
        fail(TPrintWords::tr("The print job came out incomplete and was not sent."));
    return pdf;
}

TCupsPrinterService::TCupsPrinterService(TSelectedPrinter &printer)
    : m_printer(printer)
{
}

TCupsPrinterService::~TCupsPrinterService() = default;

QString TCupsPrinterService::Queue() const
{
    return m_printer.Queue.isEmpty() ? m_info.DefaultQueue() : m_printer.Queue;
}

TOrientation TCupsPrinterService::Orientation() const
{
    return m_printer.Orientation;
}

TPrinterResolution TCupsPrinterService::Resolution() const
{
    if (m_printer.PrintsToFile())
        return {};
    const QString queue = Queue();
    return queue.isEmpty() ? TPrinterResolution() : m_info.Info(queue).Resolution;
}

QString TCupsPrinterService::PrinterName() const
{
    return m_printer.PrintsToFile() ? QFileInfo(m_printer.FileName).fileName() : Queue();
}

QPageLayout TCupsPrinterService::PageLayout(int dpi) const
{
    if (m_printer.PrintsToFile())
        return SheetPageLayout(m_printer.Paper, m_printer.Orientation);
    QMargins margins;
    {
        const QString queue = Queue();
        if (!queue.isEmpty()) {
            const TCupsQueueInfo &info = m_info.Info(queue);
            if (const TDeviceMode *mode = DeviceMode(info, dpi))
                return GratingPageLayout(m_printer.Orientation == TOrientation::Portrait ? mode->Portrait : mode->Landscape,
                                         m_printer.Orientation);
            margins = info.PaperMargins.value(m_printer.Paper);
        }
    }
    return GratingPageLayout(AssumedDevicePage(margins, dpi, m_printer.Paper), m_printer.Orientation);
}

const TDeviceMode *TCupsPrinterService::DeviceMode(const TCupsQueueInfo &info, int dpi) const
{
    const TDeviceModes &device = info.DeviceOn(m_printer.Paper);
    if (device.Modes.isEmpty())
        return nullptr;
    // The one that prints the resolution the lines are drawn at, else the
    // queue's own: the job then still names it, whatever the queue's defaults.
    const TDeviceMode *mode = device.Find(dpi, m_printer.Orientation);
    return mode ? mode : &device.Modes.first();
}

void TCupsPrinterService::BeginCommand(int copies)
{
    // What CUPS said before may have changed: ask afresh once per command.
    m_info.Forget();
    m_copies = copies;
    m_pagesDrawn = 0;
    m_targetChosen = false;
    m_queue.clear();
    m_options.clear();
    m_optionsDpi = 0;
    m_session.reset();
    m_destination.reset();
    m_drawingPage = false;
}

void TCupsPrinterService::ChooseTarget()
{
    if (m_targetChosen)
        return;
    if (!m_printer.PrintsToFile()) {
        m_queue = m_printer.Queue;
        if (m_queue.isEmpty()) {
            // Whatever CUPS prints to by default now: it may have started
            // after the program did.
            bool reached = true;
            m_queue = m_info.DefaultQueue(&reached);
            if (!reached)
                fail(DescribeCupsFailure(m_info.TimedOut() ? TCupsCause::TimedOut : TCupsCause::Unreachable, QString()));
            if (m_queue.isEmpty())
                fail(TPrintWords::tr("No printer is installed. Install a printer, or choose to print to a PDF file "
                                     "in printer setup."));
        }
    }
    m_targetChosen = true;
}

void TCupsPrinterService::BeginDoc(int dotsPerInch)
{
    m_drawingPage = false;
    m_drawing.Clear();
    if (dotsPerInch <= 0)
        fail(TPrintWords::tr("Cannot print at %1 DPI.").arg(dotsPerInch));
    ChooseTarget();
    m_dpi = dotsPerInch;
    m_layout = PageLayout(dotsPerInch);
    // One question left unanswered is enough: the next would wait as long.
    if (m_info.TimedOut())
        fail(DescribeCupsFailure(TCupsCause::TimedOut, m_queue));
    m_drawingPage = true;
}

void TCupsPrinterService::MoveTo(int x, int y)
{
    m_drawing.MoveTo(x, y);
}

void TCupsPrinterService::LineTo(int x, int y)
{
    if (m_drawingPage)
        m_drawing.LineTo(x, y);
    else
        m_drawing.MoveTo(x, y);
}

void TCupsPrinterService::DrawLabel(const QRect &box, int textHeight, Qt::Alignment align, const QString &text)
{
    if (m_drawingPage)
        m_drawing.DrawLabel(box, textHeight, align, text);
}

void TCupsPrinterService::EndDoc()
{
    if (!m_drawingPage)
        return;
    m_drawingPage = false;
    ++m_pagesDrawn;
    if (m_printer.PrintsToFile()) {
        // All copies go into the one file, which is written once it holds them all.
        if (m_pagesDrawn >= m_copies)
            WriteFile(Document(m_pagesDrawn));
        return;
    }
    Submit(Document(1));
}

const QByteArray &TCupsPrinterService::Document(int pages)
{
    if (m_document.Pdf.isEmpty() || m_document.Pages != pages || m_document.Dpi != m_dpi
        || !(m_document.Layout == m_layout) || !(m_document.Drawing == m_drawing)) {
        m_document = TDocument();
        m_document.Pdf = RenderPdf(m_drawing, m_layout, m_dpi, pages);
        m_document.Drawing = m_drawing;
        m_document.Layout = m_layout;
        m_document.Dpi = m_dpi;
        m_document.Pages = pages;
    }
    return m_document.Pdf;
}

void TCupsPrinterService::WriteFile(const QByteArray &document)
{
    const QString &path = m_printer.FileName;
    // Written beside the target and renamed over it only when complete, so a
    // failure never leaves a file that looks finished. Unbuffered, so that
    // each write says at once whether the disk took all of it: a buffered
    // one can lose the tail of the file without a word.
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    bool written = opened;
    for (qint64 done = 0; written && done < document.size();) {
        const qint64 step = file.write(document.constData() + done, document.size() - done);
        written = step > 0;
        done += std::max<qint64>(step, 0);
    }
    const bool whole = written && file.size() == document.size();
    if (whole && file.commit())
        return;
    const QString reason = file.errorString();
    file.cancelWriting();
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const QString name = QFileInfo(path).fileName();
    // Once the file is open, a write that stops short is a full disk (or
    // a quota, or a size limit): the same to the person at the window.
    if (opened) {
        fail(TPrintWords::tr("The PDF file \"%1\" could not be written: there is not enough room in the folder "
                             "\"%2\" (%3 KB are needed). Free some space there, or choose another folder in "
                             "printer setup.")
                 .arg(name, folder)
                 .arg((document.size() + 1023) / 1024));
    }
    fail(TPrintWords::tr("The PDF file \"%1\" could not be written (%2). Check that the folder \"%3\" exists and "
                         "that you may write there, or choose another file in printer setup.")
             .arg(name, reason, folder));
}

QList<QPair<QByteArray, QByteArray>> TCupsPrinterService::JobOptions()
{
    if (m_optionsDpi == m_dpi && !m_options.isEmpty())
        return m_options;
    // Everything that moves or scales the page is named, so no queue
    // default can change it.
    const TCupsQueueInfo &info = m_info.Info(m_queue);
    const TDeviceMode *mode = DeviceMode(info, m_dpi);
    TJobOptions options = PinnedJobOptions(m_printer.Orientation, mode ? mode->Landscape.Turn : TLandscapeTurn::Plus90,
                                           m_printer.Paper);
    if (mode) {
        // The description's own choices that give the page the lines were drawn for.
        options += mode->Choices;
    } else if (info.Resolution.Supports(m_dpi, m_printer.Orientation) && QSize(m_dpi, m_dpi) != info.Resolution.Default) {
        // Without a description, the IPP attribute asks for the resolution.
        options << qMakePair(QByteArrayLiteral("printer-resolution"), QByteArray::number(m_dpi) + "dpi");
    }
    m_options = options;
    m_optionsDpi = m_dpi;
    return m_options;
}

void TCupsPrinterService::Submit(const QByteArray &document)
{
    const QList<QPair<QByteArray, QByteArray>> wanted = JobOptions();
    const QByteArray queue = m_queue.toLocal8Bit();
    auto failure = std::make_shared<TCupsFailure>();
    auto sent = std::make_shared<bool>(false);
    // One connection serves every copy of the command, and the queue is
    // looked up once for all of them rather than once a job.
    if (!m_session) {
        m_session = std::make_unique<TCupsSession>();
        // Usually known already, from asking for the printable area.
        m_destination = m_info.Info(m_queue).Destination;
        if (!m_destination || !m_destination->Info)
            m_destination = std::make_shared<TCupsDestination>();
    }
    auto destination = m_destination;
    const auto result = m_session->Run([=](http_t *http, const std::atomic<bool> &abandoned) {
        if (!destination->Dest) {
            destination->Dest = Cups().cupsGetNamedDest(http, queue.constData(), nullptr);
            if (destination->Dest)
                destination->Info = Cups().cupsCopyDestInfo(http, destination->Dest);
            if (!destination->Info) {
                *failure = CaptureCupsFailure(false);
                return;
            }
        }
        cups_dest_t *dest = destination->Dest;
        cups_dinfo_t *info = destination->Info;
        cups_option_t *options = nullptr;
        int optionCount = 0;
        for (const auto &[name, value] : wanted)
            optionCount = Cups().cupsAddOption(name.constData(), value.constData(), optionCount, &options);
        // An empty title: the job carries no document name.
        int job = 0;
        const ipp_status_t created = Cups().cupsCreateDestJob(http, dest, info, &job, "", optionCount, options);
        if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0) {
            Cups().cupsFreeOptions(optionCount, options);
            *failure = CaptureCupsFailure(false);
            return;
        }
        if (abandoned) {
            // The window gave up on this copy and said so: it must not print.
            Cups().cupsFreeOptions(optionCount, options);
            Cups().cupsCancelDestJob(http, dest, job);
            return;
        }
        http_status_t status = Cups().cupsStartDestDocument(http, dest, info, job, nullptr, CUPS_FORMAT_PDF, 0, nullptr, 1);
        Cups().cupsFreeOptions(optionCount, options);
        if (status == HTTP_STATUS_CONTINUE)
            status = Cups().cupsWriteRequestData(http, document.constData(), size_t(document.size()));
        if (status == HTTP_STATUS_CONTINUE && Cups().cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            *sent = true;
            return;
        }
        *failure = CaptureCupsFailure(false, status == HTTP_STATUS_CONTINUE ? 0 : status);
        failure->DuringDocument = true;
        // Withdraw what was sent.
        Cups().cupsCancelDestJob(http, dest, job);
    });
    if (result == TCupsConnection::TResult::Done && *sent)
        return;
    if (result == TCupsConnection::TResult::TimedOut)
        failure->TimedOut = true;
    m_session.reset();
    m_destination.reset();
    FailSubmission(*failure, result == TCupsConnection::TResult::Unreachable);
}

void TCupsPrinterService::FailSubmission(const TCupsFailure &failure, bool unreachable)
{
    // Ask afresh: after a broken connection CUPS's last word means little.
    bool reachable = !unreachable;
    bool exists = true;
    TCupsFailure seen = failure;
    if (!seen.TimedOut && reachable) {
        bool timedOut = false;
        const TCupsQueueInfo info = TCupsPrinterInfo::Query(m_queue, &timedOut);
        seen.TimedOut = timedOut;
        reachable = info.Answered || timedOut;
        exists = info.Exists || !info.Answered;
    }
    fail(DescribeCupsFailure(ClassifyCupsFailure(seen, reachable, exists), m_queue, failure.Detail));
}
