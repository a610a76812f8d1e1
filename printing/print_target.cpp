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

struct PrintWords {
    Q_DECLARE_TR_FUNCTIONS(CupsPrinterService)
};

[[noreturn]] void fail(const QString &message)
{
    throw PrintError(message);
}

// What one copy's exchange hands back; read only once it has finished.
struct Submission {
    int job = 0;
    bool sent = false;
    CupsFailure failure;
};

// A CUPS queue. The job asks about it and sends every copy over one
// connection, within one time limit.
class CupsQueueTarget : public PrintTarget
{
public:
    CupsQueueTarget(const PrintRequest &request, DefaultQueue unset)
        : m_asked(request.queue)
        , m_paper(request.paper)
        , m_unset(unset)
    {
    }

    CupsQueueInfo describe() override;
    void send(const PrintDocument &document, const PrintRequest &request, const CupsQueueInfo &queue) override;
    void interrupt() override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_interrupted = true;
        if (m_session)
            m_session->interrupt();
    }

private:
    bool interrupted()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_interrupted;
    }
    [[noreturn]] void failSubmission(const CupsFailure &failure, bool unreachable);

    const QString m_asked; // empty: CUPS's default
    const Paper m_paper;
    const DefaultQueue m_unset;
    QString m_queue;       // its name, once described
    std::mutex m_lock;
    bool m_interrupted = false;
    std::shared_ptr<CupsSession> m_session;
};

CupsQueueInfo CupsQueueTarget::describe()
{
    auto session = std::make_shared<CupsSession>();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_session = session;
        if (m_interrupted)
            session->interrupt();
    }
    auto info = std::make_shared<CupsQueueInfo>();
    const QString asked = m_asked;
    const bool firstIfUnset = m_unset == DefaultQueue::FirstIfUnset;
    const auto result = session->run([info, asked, firstIfUnset](http_t *http, const std::atomic<bool> &) {
        CupsPrinterInfo::describe(http, asked, *info);
        if (!asked.isEmpty() || !info->answered || info->exists || !firstIfUnset)
            return;
        // No default is set: whatever queue there is first.
        cups_dest_t *dests = nullptr;
        const int count = cups().cupsGetDests2(http, &dests);
        QString first;
        for (int i = 0; i < count && first.isEmpty(); ++i) {
            if (!dests[i].instance)
                first = QString::fromLocal8Bit(dests[i].name);
        }
        cups().cupsFreeDests(count, dests);
        if (!first.isEmpty())
            CupsPrinterInfo::describe(http, first, *info);
    });
    if (interrupted())
        fail(PrintWords::tr("Printing was stopped."));
    if (result != CupsConnection::tResult::Done || !info->answered) {
        fail(describeCupsFailure(result == CupsConnection::tResult::TimedOut ? CupsCause::TimedOut
                                                                               : CupsCause::Unreachable,
                                 asked, QString(), session->waitedMs(),
                                 asked.isEmpty() ? CupsWait::Answer : CupsWait::Description));
    }
    if (!info->exists) {
        if (asked.isEmpty() && m_unset == DefaultQueue::SetOnly)
            throw NoDefaultQueue(PrintWords::tr("No default printer is set."));
        if (asked.isEmpty())
            fail(PrintWords::tr("No printer is installed. Install a printer, or choose to print to a PDF file "
                                 "in printer setup."));
        // In the window the queue was chosen from those there were: it has
        // gone since. A name typed on the command line may never have been.
        fail(describeCupsFailure(failureWords() == FailureWords::CommandLine ? CupsCause::UnknownPrinter
                                                                              : CupsCause::NoSuchPrinter,
                                 asked));
    }
    m_queue = info->queue;
    // Refused at once rather than job by job.
    if (!info->accepting)
        fail(describeCupsFailure(CupsCause::NotAccepting, m_queue));
    // CUPS would print on the paper it has, under a sheet that names the one chosen.
    if (info->deviceOn(m_paper).paperMissing) {
        fail(m_paper == Paper::A4
                 ? PrintWords::tr("The printer \"%1\" has no A4 paper: nothing was printed. Choose US Letter in "
                                   "printer setup, or another printer.")
                       .arg(m_queue)
                 : PrintWords::tr("The printer \"%1\" has no US Letter paper: nothing was printed. Choose A4 in "
                                   "printer setup, or another printer.")
                       .arg(m_queue));
    }
    return *info;
}

void CupsQueueTarget::send(const PrintDocument &document, const PrintRequest &request, const CupsQueueInfo &queue)
{
    const JobOptions wanted = jobOptionsFor(queue, request);
    auto submission = std::make_shared<Submission>();
    // The queue as the job's question found it, on this connection.
    const auto destination = queue.destination;
    const QByteArray data = document.data;
    const QByteArray format = document.format;
    auto exchange = [=](http_t *http, const std::atomic<bool> &abandoned) {
        if (!destination || !destination->info) {
            submission->failure = captureCupsFailure(false);
            return;
        }
        if (abandoned)
            return;
        const CupsJobResult sent = sendWholeJob(http, destination->dest, wanted, format, data);
        submission->job = sent.job;
        if (!sent.sent) {
            submission->failure = sent.failure;
            return;
        }
        // Given up while the service did not answer, and said so: once it
        // answers again, the copy is withdrawn.
        if (abandoned) {
            CupsConnection::cancelJobAfresh(destination->dest, sent.job);
            return;
        }
        submission->sent = true;
    };
    const CupsConnection::tResult result = m_session->run(exchange);
    if (result == CupsConnection::tResult::Done && submission->sent)
        return;
    if (interrupted())
        fail(PrintWords::tr("Printing was stopped."));
    CupsFailure failure;
    if (result == CupsConnection::tResult::Done)
        failure = submission->failure;
    failure.timedOut = result == CupsConnection::tResult::TimedOut;
    failSubmission(failure, result == CupsConnection::tResult::Unreachable);
}

void CupsQueueTarget::failSubmission(const CupsFailure &failure, bool unreachable)
{
    // Ask afresh: after a broken connection CUPS's last word means little.
    bool reachable = !unreachable;
    bool exists = true;
    CupsFailure seen = failure;
    if (!seen.timedOut && reachable) {
        bool timedOut = false;
        const CupsQueueInfo info = CupsPrinterInfo::query(m_queue, &timedOut);
        seen.timedOut = timedOut;
        reachable = info.answered || timedOut;
        exists = info.exists || !info.answered;
    }
    const CupsCause cause = classifyCupsFailure(seen, reachable, exists);
    const QString message = describeCupsFailure(cause, m_queue, failure.detail, m_session ? m_session->waitedMs() : -1,
                                                CupsWait::Copy);
    // A request written to a service that stopped answering may still be
    // read and printed once it answers again.
    const CopyFailed::Fate fate = cause == CupsCause::TimedOut ? CopyFailed::Fate::MayStillPrint
        : cause == CupsCause::Unreachable                      ? CopyFailed::Fate::TakenMayBeLost
        : cause == CupsCause::NoSuchPrinter                    ? CopyFailed::Fate::DeletedWithQueue
                                                                : CopyFailed::Fate::NotTaken;
    throw CopyFailed(message, fate);
}

// A PDF file: every copy a page of one document, written once it is whole.
class PdfFileTarget : public PrintTarget
{
public:
    explicit PdfFileTarget(const QString &path)
        : m_path(path)
    {
    }

    CupsQueueInfo describe() override
    {
        CupsQueueInfo info;
        info.answered = info.exists = true;
        info.queue = QFileInfo(m_path).fileName();
        return info;
    }
    void send(const PrintDocument &document, const PrintRequest &, const CupsQueueInfo &) override;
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

void PdfFileTarget::send(const PrintDocument &printed, const PrintRequest &, const CupsQueueInfo &)
{
    const QByteArray &document = printed.data;
    const QString &path = m_path;
    const QFileInfo target(path);
    const bool commandLine = failureWords() == FailureWords::CommandLine;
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
        const QString name = toOutput ? PrintWords::tr("standard output") : path;
        fail(PrintWords::tr("The PDF document could not be written to %1 (%2).").arg(name, stream.errorString()));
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
    const QString reason = target.isDir() ? PrintWords::tr("it is a folder") : file.errorString();
    file.cancelWriting();
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    const QString name = target.fileName();
    if (commandLine) {
        if (opened && overSizeLimit(document.size()))
            fail(PrintWords::tr("The PDF file \"%1\" could not be written: it would be larger than the size limit "
                                 "for files (%2 KB are needed; see ulimit -f).")
                     .arg(path)
                     .arg(kilobytes));
        if (opened)
            fail(PrintWords::tr("The PDF file \"%1\" could not be written: there is not enough room in the folder "
                                 "\"%2\" (%3 KB are needed).")
                     .arg(path, folder)
                     .arg(kilobytes));
        fail(PrintWords::tr("The PDF file \"%1\" could not be written (%2).").arg(path, reason));
    }
    // Once the file is open, a write that stops short is a full disk (or
    // a quota, or a size limit): the same to the person at the window.
    if (opened) {
        fail(PrintWords::tr("The PDF file \"%1\" could not be written: there is not enough room in the folder "
                             "\"%2\" (%3 KB are needed). Free some space there, or choose another folder in "
                             "printer setup.")
                 .arg(name, folder)
                 .arg(kilobytes));
    }
    fail(PrintWords::tr("The PDF file \"%1\" could not be written (%2). Check that the folder \"%3\" exists and "
                         "that you may write there, or choose another file in printer setup.")
             .arg(name, reason, folder));
}

} // namespace

std::unique_ptr<PrintTarget> makePrintTarget(const PrintRequest &request, DefaultQueue unset)
{
    if (request.printsToFile())
        return std::make_unique<PdfFileTarget>(request.fileName);
    return std::make_unique<CupsQueueTarget>(request, unset);
}
