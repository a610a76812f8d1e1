#include "cups_printer_service.h"

#include "printing/cups_connection.h"
#include "printing/cups_messages.h"
#include "printing/exact_paper_pdf.h"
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
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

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


QByteArray RenderPdf(const TLineDrawing &drawing, const QPageLayout &layout, int dpi, int pages, QSizeF paper)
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
    // Qt writes the page in whole points; the paper is not.
    if (layout.orientation() == QPageLayout::Landscape)
        paper.transpose();
    QByteArray exact = WithExactPaper(pdf, paper);
    if (exact.isEmpty())
        fail(TPrintWords::tr("The print job came out incomplete and was not sent."));
    return exact;
}

// What was last learned about the selected printer, shared with the
// question that refreshes it in the background.
struct TCupsPrinterService::TKnown {
    std::mutex Lock;
    QString Asked; // the queue asked about; empty: the default
    TCupsQueueInfo Info;
    bool Refreshing = false;
    // Questions are numbered as they start: answers come back in any
    // order, and an older one must not replace what a newer one learned.
    quint64 Asks = 0;
    quint64 StoredAsk = 0;
    // A print command's own facts, for its questions to the person: they
    // must be about the queue as the command will print to it, whatever a
    // question in the background learns meanwhile.
    bool Held = false;
    TCupsQueueInfo Command;

    quint64 Ask()
    {
        std::lock_guard<std::mutex> hold(Lock);
        return ++Asks;
    }
    void Store(const QString &asked, TCupsQueueInfo info, quint64 ask)
    {
        // Only facts: the destination belongs to the exchange that made it.
        info.Destination.reset();
        std::lock_guard<std::mutex> hold(Lock);
        if (ask < StoredAsk)
            return;
        StoredAsk = ask;
        Asked = asked;
        Info = info;
    }
    void Hold(TCupsQueueInfo info)
    {
        info.Destination.reset();
        std::lock_guard<std::mutex> hold(Lock);
        Held = true;
        Command = info;
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(Lock);
        Held = false;
        Command = TCupsQueueInfo();
    }
};

TCupsPrinterService::TCupsPrinterService(TSelectedPrinter &printer)
    : m_printer(printer)
    , m_known(std::make_shared<TKnown>())
{
}

TCupsPrinterService::~TCupsPrinterService() = default;

TCupsQueueInfo TCupsPrinterService::Known() const
{
    std::lock_guard<std::mutex> hold(m_known->Lock);
    if (m_known->Held)
        return m_known->Command;
    return m_known->Asked == m_printer.Queue && m_known->Info.Exists ? m_known->Info : TCupsQueueInfo();
}

void TCupsPrinterService::Refresh()
{
    if (m_printer.PrintsToFile())
        return;
    const QString asked = m_printer.Queue;
    {
        std::lock_guard<std::mutex> hold(m_known->Lock);
        if (m_known->Refreshing)
            return;
        m_known->Refreshing = true;
    }
    std::thread([known = m_known, asked, ask = m_known->Ask()] {
        const TCupsQueueInfo info = TCupsPrinterInfo::Query(asked);
        if (info.Answered)
            known->Store(asked, info, ask);
        std::lock_guard<std::mutex> hold(known->Lock);
        known->Refreshing = false;
    }).detach();
}

TOrientation TCupsPrinterService::Orientation() const
{
    return m_printer.Orientation;
}

TPrinterResolution TCupsPrinterService::Resolution() const
{
    return m_printer.PrintsToFile() ? TPrinterResolution() : Known().Resolution;
}

QString TCupsPrinterService::PrinterName() const
{
    if (m_printer.PrintsToFile())
        return QFileInfo(m_printer.FileName).fileName();
    return m_printer.Queue.isEmpty() ? Known().Queue : m_printer.Queue;
}

QString TCupsPrinterService::WaitReason() const
{
    if (m_printer.PrintsToFile())
        return {};
    const TCupsQueueInfo info = Known();
    if (info.Paused)
        return TPrintWords::tr("The printer \"%1\" is paused: the job will wait until it is resumed.").arg(info.Queue);
    if (info.Stopped)
        return TPrintWords::tr("The printer \"%1\" is stopped: the job will wait until it is started again.")
            .arg(info.Queue);
    return {};
}

QPageLayout TCupsPrinterService::PageLayout(int dpi) const
{
    if (m_printer.PrintsToFile())
        return SheetPageLayout(m_printer.Paper, m_printer.Orientation);
    return Layout(Known(), m_printer, dpi);
}

QPageLayout TCupsPrinterService::Layout(const TCupsQueueInfo &info, const TSelectedPrinter &printer, int dpi)
{
    return GratingPageLayout(Device(info, printer, dpi), printer.Orientation);
}

TDevicePage TCupsPrinterService::Device(const TCupsQueueInfo &info, const TSelectedPrinter &printer, int dpi)
{
    if (const TDeviceMode *mode = DeviceMode(info, printer, dpi))
        return printer.Orientation == TOrientation::Portrait ? mode->Portrait : mode->Landscape;
    return AssumedDevicePage(info.PaperMargins.value(printer.Paper), dpi, printer.Paper);
}

const TDeviceMode *TCupsPrinterService::DeviceMode(const TCupsQueueInfo &info, const TSelectedPrinter &printer,
                                                   int dpi)
{
    const TDeviceModes &device = info.DeviceOn(printer.Paper);
    if (device.Modes.isEmpty())
        return nullptr;
    // The one that prints the resolution the lines are drawn at, else the
    // queue's own: the job then still names it, whatever the queue's defaults.
    const TDeviceMode *mode = device.Find(dpi, printer.Orientation);
    return mode ? mode : &device.Modes.first();
}

void TCupsPrinterService::BeginCommand(int copies)
{
    m_command = m_printer;
    m_copies = copies;
    m_pagesDrawn = 0;
    m_queue.clear();
    m_target = TCupsQueueInfo();
    m_options.clear();
    m_optionsDpi = 0;
    m_drawingPage = false;
    if (copies <= 0 || m_command.PrintsToFile())
        return;
    std::shared_ptr<TCupsSession> session = std::make_shared<TCupsSession>();
    {
        std::lock_guard<std::mutex> hold(m_sessionLock);
        m_session = session;
        if (m_interrupted)
            session->Interrupt();
    }
    // What CUPS said before may have changed: ask afresh, once per command,
    // on the connection its copies will use.
    const QString asked = m_command.Queue;
    auto info = std::make_shared<TCupsQueueInfo>();
    const quint64 ask = m_known->Ask();
    const auto result = session->Run([info, asked](http_t *http, const std::atomic<bool> &) {
        TCupsPrinterInfo::Describe(http, asked, *info);
        if (!asked.isEmpty() || !info->Answered || info->Exists)
            return;
        // No default is set: whatever queue there is first.
        cups_dest_t *dests = nullptr;
        const int count = Cups().cupsGetDests2(http, &dests);
        QString first;
        for (int i = 0; i < count && first.isEmpty(); ++i) {
            if (!dests[i].instance)
                first = QString::fromLocal8Bit(dests[i].name);
        }
        Cups().cupsFreeDests(count, dests);
        if (!first.isEmpty())
            TCupsPrinterInfo::Describe(http, first, *info);
    });
    if (result != TCupsConnection::TResult::Done || !info->Answered) {
        fail(DescribeCupsFailure(result == TCupsConnection::TResult::TimedOut ? TCupsCause::TimedOut
                                                                               : TCupsCause::Unreachable,
                                 asked, QString(), session->WaitedMs()));
    }
    if (!info->Exists) {
        if (asked.isEmpty())
            fail(TPrintWords::tr("No printer is installed. Install a printer, or choose to print to a PDF file "
                                 "in printer setup."));
        // In the window the queue was chosen from those there were: it has
        // gone since. A name typed on the command line may never have been.
        fail(DescribeCupsFailure(FailureWords() == TFailureWords::CommandLine ? TCupsCause::UnknownPrinter
                                                                              : TCupsCause::NoSuchPrinter,
                                 asked));
    }
    m_target = *info;
    m_queue = info->Queue;
    m_known->Store(asked, *info, ask);
    // Refused at once rather than job by job.
    if (!info->Accepting)
        fail(DescribeCupsFailure(TCupsCause::NotAccepting, m_queue));
    // CUPS would print on the paper it has, under a sheet that names the one chosen.
    if (info->DeviceOn(m_command.Paper).PaperMissing) {
        fail(m_command.Paper == TPaper::A4
                 ? TPrintWords::tr("The printer \"%1\" has no A4 paper: nothing was printed. Choose US Letter in "
                                   "printer setup, or another printer.")
                       .arg(m_queue)
                 : TPrintWords::tr("The printer \"%1\" has no US Letter paper: nothing was printed. Choose A4 in "
                                   "printer setup, or another printer.")
                       .arg(m_queue));
    }
    m_known->Hold(*info);
}

void TCupsPrinterService::EndCommand()
{
    m_known->Release();
    std::lock_guard<std::mutex> hold(m_sessionLock);
    m_session.reset();
    m_interrupted = false;
    m_target = TCupsQueueInfo();
}

void TCupsPrinterService::Interrupt()
{
    std::lock_guard<std::mutex> hold(m_sessionLock);
    m_interrupted = true;
    if (m_session)
        m_session->Interrupt();
}

void TCupsPrinterService::BeginDoc(int dotsPerInch)
{
    m_drawingPage = false;
    m_drawing.Clear();
    if (dotsPerInch <= 0)
        fail(TPrintWords::tr("Cannot print at %1 DPI.").arg(dotsPerInch));
    m_dpi = dotsPerInch;
    // A PDF file has no unprintable edge.
    m_layout = m_command.PrintsToFile() ? SheetPageLayout(m_command.Paper, m_command.Orientation)
                                        : Layout(m_target, m_command, dotsPerInch);
    // A file's page is the paper itself; a printer's, the sheet its description names.
    m_paper = m_command.PrintsToFile() ? PaperPoints(m_command.Paper) : Device(m_target, m_command, dotsPerInch).Paper;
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
    if (m_command.PrintsToFile()) {
        // All copies go into the one file, which is written once it holds them all.
        if (m_pagesDrawn >= m_copies)
            WriteFile(Document(m_pagesDrawn));
        return;
    }
    Submit();
}

bool TCupsPrinterService::HasDocument(int pages) const
{
    return !m_document.Pdf.isEmpty() && m_document.Pages == pages && m_document.Dpi == m_dpi
        && m_document.Layout == m_layout && m_document.Paper == m_paper && m_document.Drawing == m_drawing;
}

const QByteArray &TCupsPrinterService::Document(int pages)
{
    if (!HasDocument(pages)) {
        m_document = TDocument();
        m_document.Pdf = RenderPdf(m_drawing, m_layout, m_dpi, pages, m_paper);
        m_document.Drawing = m_drawing;
        m_document.Layout = m_layout;
        m_document.Paper = m_paper;
        m_document.Dpi = m_dpi;
        m_document.Pages = pages;
    }
    return m_document.Pdf;
}

namespace {

// Writes all of `document` to an open file; false when the file took less.
bool writeWhole(QFileDevice &file, const QByteArray &document)
{
    for (qint64 done = 0; done < document.size();) {
        const qint64 step = file.write(document.constData() + done, document.size() - done);
        if (step <= 0)
            return false;
        done += step;
    }
    return true;
}

// True when the process may not write a file of `bytes` (ulimit -f).
bool overSizeLimit(qint64 bytes)
{
    struct rlimit limit {};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(bytes) > limit.rlim_cur;
}

} // namespace

void TCupsPrinterService::WriteFile(const QByteArray &document)
{
    const QString &path = m_command.FileName;
    const QFileInfo target(path);
    const bool commandLine = FailureWords() == TFailureWords::CommandLine;
    const qint64 kilobytes = (document.size() + 1023) / 1024;
    // Standard output, a device or a pipe is written as it is: it cannot be
    // replaced, and a file renamed over a device would take its place.
    const bool toOutput = path == QLatin1String("-");
    if (toOutput || (target.exists() && !target.isFile() && !target.isDir())) {
        QFile stream;
        const bool opened = toOutput ? stream.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)
                                     : (stream.setFileName(path), stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        if (opened && writeWhole(stream, document))
            return;
        const QString name = toOutput ? TPrintWords::tr("standard output") : path;
        fail(TPrintWords::tr("The PDF document could not be written to %1 (%2).").arg(name, stream.errorString()));
    }
    // Written beside the target and renamed over it only when complete, so a
    // failure never leaves a file that looks finished. Unbuffered, so that
    // each write says at once whether the disk took all of it: a buffered
    // one can lose the tail of the file without a word.
    QSaveFile file(path);
    const bool opened = !target.isDir() && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const bool written = opened && writeWhole(file, document);
    const bool whole = written && file.size() == document.size();
    if (whole && file.commit())
        return;
    const QString reason = target.isDir() ? TPrintWords::tr("it is a folder") : file.errorString();
    file.cancelWriting();
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    const QString name = target.fileName();
    if (commandLine) {
        if (opened && overSizeLimit(document.size()))
            fail(TPrintWords::tr("The PDF file \"%1\" could not be written: it would be larger than the size limit "
                                 "for files (%2 KB are needed; see ulimit -f).")
                     .arg(path)
                     .arg(kilobytes));
        if (opened)
            fail(TPrintWords::tr("The PDF file \"%1\" could not be written: there is not enough room in the folder "
                                 "\"%2\" (%3 KB are needed).")
                     .arg(path, folder)
                     .arg(kilobytes));
        fail(TPrintWords::tr("The PDF file \"%1\" could not be written (%2).").arg(path, reason));
    }
    // Once the file is open, a write that stops short is a full disk (or
    // a quota, or a size limit): the same to the person at the window.
    if (opened) {
        fail(TPrintWords::tr("The PDF file \"%1\" could not be written: there is not enough room in the folder "
                             "\"%2\" (%3 KB are needed). Free some space there, or choose another folder in "
                             "printer setup.")
                 .arg(name, folder)
                 .arg(kilobytes));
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
    const TCupsQueueInfo &info = m_target;
    const TDeviceMode *mode = DeviceMode(info, m_command, m_dpi);
    TJobOptions options = PinnedJobOptions(m_command.Orientation, mode ? mode->Landscape.Turn : TLandscapeTurn::Plus90,
                                           m_command.Paper);
    if (mode) {
        // The description's own choices that give the page the lines were drawn for.
        options += mode->Choices;
    } else if (info.Resolution.Supports(m_dpi, m_command.Orientation) && QSize(m_dpi, m_dpi) != info.Resolution.Default) {
        // Without a description, the IPP attribute asks for the resolution.
        options << qMakePair(QByteArrayLiteral("printer-resolution"), QByteArray::number(m_dpi) + "dpi");
    }
    m_options = options;
    m_optionsDpi = m_dpi;
    return m_options;
}

namespace {

// What one copy's exchanges hand back; read only once they have finished.
struct TSubmission {
    int Job = 0;
    bool Sent = false;
    TCupsFailure Failure;
};

} // namespace

void TCupsPrinterService::Submit()
{
    const QList<QPair<QByteArray, QByteArray>> wanted = JobOptions();
    auto submission = std::make_shared<TSubmission>();
    // The queue as the command's question found it, on this connection.
    auto destination = m_target.Destination;
    auto createJob = [=](http_t *http, const std::atomic<bool> &abandoned) {
        if (!destination->Info) {
            submission->Failure = CaptureCupsFailure(false);
            return;
        }
        cups_option_t *options = nullptr;
        int optionCount = 0;
        for (const auto &[name, value] : wanted)
            optionCount = Cups().cupsAddOption(name.constData(), value.constData(), optionCount, &options);
        // An empty title: the job carries no document name.
        int job = 0;
        const ipp_status_t created =
            Cups().cupsCreateDestJob(http, destination->Dest, destination->Info, &job, "", optionCount, options);
        Cups().cupsFreeOptions(optionCount, options);
        if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0) {
            submission->Failure = CaptureCupsFailure(false);
            return;
        }
        if (abandoned) {
            // The window gave up on this copy and said so: it must not print.
            TCupsConnection::CancelJobAfresh(destination->Dest, job);
            return;
        }
        submission->Job = job;
    };
    auto sendDocument = [=](http_t *http, const std::atomic<bool> &abandoned, const QByteArray &document) {
        cups_dest_t *dest = destination->Dest;
        cups_dinfo_t *info = destination->Info;
        const int job = submission->Job;
        if (job <= 0)
            return;
        if (abandoned) {
            TCupsConnection::CancelJobAfresh(dest, job);
            return;
        }
        http_status_t status = Cups().cupsStartDestDocument(http, dest, info, job, nullptr, CUPS_FORMAT_PDF, 0, nullptr, 1);
        if (status == HTTP_STATUS_CONTINUE)
            status = Cups().cupsWriteRequestData(http, document.constData(), size_t(document.size()));
        const bool sent = status == HTTP_STATUS_CONTINUE
            && Cups().cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (sent && !abandoned) {
            submission->Sent = true;
            return;
        }
        if (!sent) {
            submission->Failure = CaptureCupsFailure(false, status == HTTP_STATUS_CONTINUE ? 0 : status);
            submission->Failure.DuringDocument = true;
        }
        // Withdraw what was sent, over a connection that has not just failed.
        TCupsConnection::CancelJobAfresh(dest, job);
    };

    TCupsConnection::TResult result;
    if (HasDocument(1)) {
        const QByteArray document = Document(1);
        result = m_session->Run([=](http_t *http, const std::atomic<bool> &abandoned) {
            createJob(http, abandoned);
            sendDocument(http, abandoned, document);
        });
    } else {
        // The job is made while its document is drawn.
        m_session->Start(createJob);
        QByteArray document;
        try {
            document = Document(1);
        } catch (...) {
            // Nothing to send: the job made for it goes.
            if (m_session->Wait() == TCupsConnection::TResult::Done && submission->Job > 0)
                TCupsConnection::CancelJobAfresh(destination->Dest, submission->Job);
            throw;
        }
        result = m_session->Wait();
        if (result == TCupsConnection::TResult::Done && submission->Job > 0) {
            result = m_session->Run([=](http_t *http, const std::atomic<bool> &abandoned) {
                sendDocument(http, abandoned, document);
            });
        }
    }
    if (result == TCupsConnection::TResult::Done && submission->Sent)
        return;
    TCupsFailure failure;
    if (result == TCupsConnection::TResult::Done)
        failure = submission->Failure;
    failure.TimedOut = result == TCupsConnection::TResult::TimedOut;
    FailSubmission(failure, result == TCupsConnection::TResult::Unreachable);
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
    fail(DescribeCupsFailure(ClassifyCupsFailure(seen, reachable, exists), m_queue, failure.Detail,
                             m_session ? m_session->WaitedMs() : -1));
}
