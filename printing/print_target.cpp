#include "print_target.h"

#include "grating/print_error.h"
#include "printing/cups_connection.h"
#include "printing/cups_job_request.h"
#include "printing/cups_library.h"
#include "printing/cups_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <mutex>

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

// What one copy's exchange hands back; read only once it has finished.
struct Submission {
    int job = 0;
    bool sent = false;
    TCupsFailure failure;
};

// A CUPS queue. The job asks about it and sends every copy over one
// connection, within one time limit.
class CupsQueueTarget : public PrintTarget
{
public:
    explicit CupsQueueTarget(const PrintRequest &request)
        : m_asked(request.queue)
        , m_paper(request.paper)
    {
    }

    TCupsQueueInfo describe() override;
    void send(const PrintDocument &document, const PrintRequest &request, const TCupsQueueInfo &queue) override;
    void interrupt() override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_interrupted = true;
        if (m_session)
            m_session->Interrupt();
    }

private:
    bool interrupted()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_interrupted;
    }
    [[noreturn]] void failSubmission(const TCupsFailure &failure, bool unreachable);

    const QString m_asked; // empty: CUPS's default
    const TPaper m_paper;
    QString m_queue;       // its name, once described
    std::mutex m_lock;
    bool m_interrupted = false;
    std::shared_ptr<TCupsSession> m_session;
};

TCupsQueueInfo CupsQueueTarget::describe()
{
    auto session = std::make_shared<TCupsSession>();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_session = session;
        if (m_interrupted)
            session->Interrupt();
    }
    auto info = std::make_shared<TCupsQueueInfo>();
    const QString asked = m_asked;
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
    if (interrupted())
        fail(TPrintWords::tr("Printing was stopped."));
    if (result != TCupsConnection::TResult::Done || !info->Answered) {
        fail(DescribeCupsFailure(result == TCupsConnection::TResult::TimedOut ? TCupsCause::TimedOut
                                                                               : TCupsCause::Unreachable,
                                 asked, QString(), session->WaitedMs(),
                                 asked.isEmpty() ? TCupsWait::Answer : TCupsWait::Description));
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
    m_queue = info->Queue;
    // Refused at once rather than job by job.
    if (!info->Accepting)
        fail(DescribeCupsFailure(TCupsCause::NotAccepting, m_queue));
    // CUPS would print on the paper it has, under a sheet that names the one chosen.
    if (info->DeviceOn(m_paper).PaperMissing) {
        fail(m_paper == TPaper::A4
                 ? TPrintWords::tr("The printer \"%1\" has no A4 paper: nothing was printed. Choose US Letter in "
                                   "printer setup, or another printer.")
                       .arg(m_queue)
                 : TPrintWords::tr("The printer \"%1\" has no US Letter paper: nothing was printed. Choose A4 in "
                                   "printer setup, or another printer.")
                       .arg(m_queue));
    }
    return *info;
}

void CupsQueueTarget::send(const PrintDocument &document, const PrintRequest &request, const TCupsQueueInfo &queue)
{
    const TJobOptions wanted = jobOptionsFor(queue, request);
    auto submission = std::make_shared<Submission>();
    // The queue as the job's question found it, on this connection.
    const auto destination = queue.Destination;
    const QByteArray data = document.data;
    const QByteArray format = document.format;
    auto exchange = [=](http_t *http, const std::atomic<bool> &abandoned) {
        if (!destination || !destination->Info) {
            submission->failure = CaptureCupsFailure(false);
            return;
        }
        if (abandoned)
            return;
        const TCupsJobResult sent = SendWholeJob(http, destination->Dest, wanted, format, data);
        submission->job = sent.Job;
        if (!sent.Sent) {
            submission->failure = sent.Failure;
            return;
        }
        // Given up while the service did not answer, and said so: once it
        // answers again, the copy is withdrawn.
        if (abandoned) {
            TCupsConnection::CancelJobAfresh(destination->Dest, sent.Job);
            return;
        }
        submission->sent = true;
    };
    const TCupsConnection::TResult result = m_session->Run(exchange);
    if (result == TCupsConnection::TResult::Done && submission->sent)
        return;
    if (interrupted())
        fail(TPrintWords::tr("Printing was stopped."));
    TCupsFailure failure;
    if (result == TCupsConnection::TResult::Done)
        failure = submission->failure;
    failure.TimedOut = result == TCupsConnection::TResult::TimedOut;
    failSubmission(failure, result == TCupsConnection::TResult::Unreachable);
}

void CupsQueueTarget::failSubmission(const TCupsFailure &failure, bool unreachable)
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
    const TCupsCause cause = ClassifyCupsFailure(seen, reachable, exists);
    const QString message = DescribeCupsFailure(cause, m_queue, failure.Detail, m_session ? m_session->WaitedMs() : -1,
                                                TCupsWait::Copy);
    // A request written to a service that stopped answering may still be
    // read and printed once it answers again.
    const ECopyFailed::Fate fate = cause == TCupsCause::TimedOut ? ECopyFailed::Fate::MayStillPrint
        : cause == TCupsCause::Unreachable                      ? ECopyFailed::Fate::TakenMayBeLost
        : cause == TCupsCause::NoSuchPrinter                    ? ECopyFailed::Fate::DeletedWithQueue
                                                                : ECopyFailed::Fate::NotTaken;
    throw ECopyFailed(message, fate);
}

// A PDF file: every copy a page of one document, written once it is whole.
class PdfFileTarget : public PrintTarget
{
public:
    explicit PdfFileTarget(const QString &path)
        : m_path(path)
    {
    }

    TCupsQueueInfo describe() override
    {
        TCupsQueueInfo info;
        info.Answered = info.Exists = true;
        info.Queue = QFileInfo(m_path).fileName();
        return info;
    }
    void send(const PrintDocument &document, const PrintRequest &, const TCupsQueueInfo &) override;
    bool copiesAreJobs() const override { return false; }

private:
    const QString m_path;
};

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

void PdfFileTarget::send(const PrintDocument &printed, const PrintRequest &, const TCupsQueueInfo &)
{
    const QByteArray &document = printed.data;
    const QString &path = m_path;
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

} // namespace

std::unique_ptr<PrintTarget> makePrintTarget(const PrintRequest &request)
{
    if (request.printsToFile())
        return std::make_unique<PdfFileTarget>(request.fileName);
    return std::make_unique<CupsQueueTarget>(request);
}
