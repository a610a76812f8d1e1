#include "print_job.h"

#include "grating/print_error.h"
#include "grating/sheet.h"
#include "printing/print_document.h"
#include "printing/print_target.h"

#include <QCoreApplication>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct CommandWords {
    Q_DECLARE_TR_FUNCTIONS(PrintCommand)
};
struct ServiceWords {
    Q_DECLARE_TR_FUNCTIONS(CupsPrinterService)
};
struct RunWords {
    Q_DECLARE_TR_FUNCTIONS(PrintRun)
};

// How long the copy being sent may take to go out once Stop is asked,
// before the job gives up waiting for it: a stalled printing service must
// not keep a stopped job, or the program's exit, waiting.
constexpr int kStopGraceMs = 400;

// Why a job sent now would wait instead of printing (a paused printer),
// in words for the user; empty when it would not.
QString waitReason(const CupsQueueInfo &queue)
{
    if (queue.paused)
        return ServiceWords::tr("The printer \"%1\" is paused: the job will wait until it is resumed.").arg(queue.queue);
    if (queue.stopped)
        return ServiceWords::tr("The printer \"%1\" is stopped: the job will wait until it is started again.")
            .arg(queue.queue);
    return {};
}

} // namespace

void runPrintJob(const PrintRequest &asked, PrintTarget &target, const PrintSteering &steering)
{
    if (asked.copies <= 0)
        return;
    PrintRequest request = asked;
    // What CUPS said before may have changed: asked afresh, once per job.
    const CupsQueueInfo queue = target.describe();
    if (steering.described)
        steering.described(queue);
    auto stopped = [&] { return steering.stopRequested && steering.stopRequested(); };
    if (stopped())
        return;
    auto ask = [&](const PrintQuestion &question) {
        return steering.ask ? steering.ask(question) : PrintAnswer{true, question.dpi};
    };
    const ResolutionMismatch mismatch =
        checkPrinterResolution(request.lpi, request.dpi, queue.resolution, request.orientation);
    if (mismatch.applies) {
        const PrintAnswer answer = ask({PrintQuestion::Kind::Resolution, queue.queue, request.dpi, request.copies, mismatch, {}});
        if (!answer.print)
            return;
        request = request.withDpi(answer.dpi);
    }
    if (const QString reason = waitReason(queue); !reason.isEmpty()) {
        if (!ask({PrintQuestion::Kind::Waiting, queue.queue, request.dpi, request.copies, {}, reason}).print)
            return;
    }

    if (stopped())
        return;
    // Laid out and made once: every copy is the same sheet.
    const DevicePage device = devicePageFor(queue, request);
    const Sheet sheet = makeSheet(request, device);
    const int copies = request.copies;
    if (!target.copiesAreJobs()) {
        // Only jobs of their own are finished copies: a file is done or
        // not. Its pages are counted as they are made, the last once the
        // file holds them all.
        const PrintDocument document = target.document(request, sheet, queue, copies);
        for (int page = 1; page < copies && steering.copyDone; ++page)
            steering.copyDone(page);
        target.send(document, request, queue);
        if (steering.copyDone)
            steering.copyDone(copies);
        return;
    }
    const PrintDocument document = target.document(request, sheet, queue, 1);
    int copy = 0;
    try {
        for (; copy < copies; ++copy) {
            if (copy > 0 && stopped())
                return;
            target.send(document, request, queue);
            if (steering.copyDone)
                steering.copyDone(copy + 1);
        }
    } catch (const PrintError &e) {
        const auto *failed = dynamic_cast<const CopyFailed *>(&e);
        const CopyFailed::Fate fate = failed ? failed->fate : CopyFailed::Fate::NotTaken;
        const QString message = QString::fromStdString(e.what()) + QLatin1Char(' ');
        if (fate == CopyFailed::Fate::MayStillPrint && (copy == 0 || copies == 1))
            throw PrintError(message + CommandWords::tr("The copy being sent when it stopped answering may still print."));
        if (copy == 0 || copies == 1)
            throw;
        // Say what already went out, so nobody prints those again, and only
        // what the service can still be holding.
        switch (fate) {
        case CopyFailed::Fate::MayStillPrint:
            throw PrintError(message
                              + CommandWords::tr("%n of the %1 copies went before this; the one being sent when CUPS "
                                                  "stopped answering may still print, and the others were not sent.",
                                                  nullptr, copy)
                                    .arg(copies));
        case CopyFailed::Fate::TakenMayBeLost:
            throw PrintError(message
                              + CommandWords::tr("CUPS had taken %n of the %1 copies before this; it may have lost those "
                                                  "it had not yet printed (lpstat -o lists the jobs it still holds once "
                                                  "it runs again).",
                                                  nullptr, copy)
                                    .arg(copies));
        case CopyFailed::Fate::DeletedWithQueue:
            throw PrintError(message
                              + CommandWords::tr("CUPS had taken %n of the %1 copies before this and deletes a "
                                                  "printer's jobs with it: only those already printed went.",
                                                  nullptr, copy)
                                    .arg(copies));
        case CopyFailed::Fate::NotTaken:
            break;
        }
        throw PrintError(message
                          + CommandWords::tr("%n of the %1 copies were finished before this; the others were not "
                                              "started.",
                                              nullptr, copy)
                                .arg(copies));
    }
}

// What the window's thread and the job's share, under one lock.
struct PrintJob::Shared {
    std::mutex lock;
    std::condition_variable changed;
    bool answered = false;
    PrintAnswer answer;
    bool stop = false;
    bool giveUp = false; // the job object is going away
    std::unique_ptr<PrintTarget> target;
    std::thread thread;

    bool stopping()
    {
        std::lock_guard<std::mutex> hold(lock);
        return stop || giveUp;
    }
};

PrintJob::PrintJob(const PrintRequest &request, TargetMaker makeTarget, QObject *parent)
    : QObject(parent)
    , m_request(request)
    , m_makeTarget(std::move(makeTarget))
{
}

PrintJob::~PrintJob()
{
    if (!m_shared || !m_shared->thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->giveUp = true;
        m_shared->changed.notify_all();
    }
    m_shared->target->interrupt();
    m_shared->thread.join();
}

void PrintJob::start()
{
    if (m_shared)
        return;
    m_shared = std::make_shared<Shared>();
    m_shared->target = m_makeTarget ? m_makeTarget(m_request) : makePrintTarget(m_request);
    m_running = true;
    m_done = 0;
    const std::shared_ptr<Shared> shared = m_shared;
    const PrintRequest request = m_request;
    // The job object outlives its thread (its destructor waits for it),
    // so what the thread posts to it finds it.
    PrintJob *job = this;
    shared->thread = std::thread([shared, request, job] {
        PrintSteering steering;
        steering.described = [job](const CupsQueueInfo &info) {
            QMetaObject::invokeMethod(job, [job, info] {
                job->m_printer = info.queue;
                emit job->described(info.queue, info);
            }, Qt::QueuedConnection);
        };
        steering.ask = [shared, job](const PrintQuestion &question) {
            QMetaObject::invokeMethod(job, [job, question] { emit job->questionAsked(question); },
                                      Qt::QueuedConnection);
            std::unique_lock<std::mutex> hold(shared->lock);
            shared->changed.wait(hold, [&] { return shared->answered || shared->stop || shared->giveUp; });
            const bool answered = shared->answered && !shared->stop && !shared->giveUp;
            shared->answered = false;
            return answered ? shared->answer : PrintAnswer();
        };
        steering.copyDone = [job](int done) {
            QMetaObject::invokeMethod(job, [job, done] {
                job->m_done = done;
                emit job->progress(done, job->m_request.copies);
            }, Qt::QueuedConnection);
        };
        steering.stopRequested = [shared] { return shared->stopping(); };
        QString failure;
        try {
            runPrintJob(request, *shared->target, steering);
        } catch (const std::exception &e) {
            failure = QString::fromStdString(e.what());
        } catch (...) {
            failure = RunWords::tr("An unexpected error occurred.");
        }
        // A wait given up because Stop was asked is no failure.
        if (shared->stopping())
            failure.clear();
        QMetaObject::invokeMethod(job, [job, failure] { job->finish(failure); }, Qt::QueuedConnection);
    });
}

void PrintJob::answer(const PrintAnswer &answer)
{
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->answered = true;
    m_shared->answer = answer;
    m_shared->changed.notify_all();
}

void PrintJob::stop()
{
    if (!m_shared || !m_running)
        return;
    m_stopAsked = true;
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->stop = true;
        m_shared->changed.notify_all();
    }
    const std::shared_ptr<Shared> shared = m_shared;
    QTimer::singleShot(kStopGraceMs, this, [shared] { shared->target->interrupt(); });
}

void PrintJob::finish(const QString &failure)
{
    // The thread has handed over its last word: it ends at once.
    m_shared->thread.join();
    m_running = false;
    emit finished(m_done, m_request.copies, failure);
}
