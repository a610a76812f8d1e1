/*
 * Runs one print command on a worker thread and reports back to the thread that owns the run
 * object. Start creates fresh shared state and the thread; the worker calls back through that
 * state to ask for confirmation, check for a stop and report copies. Flags crossing threads are
 * guarded by the state's lock, while m_done and the signals are touched only through queued calls
 * on the owner's thread. Finish joins the worker before announcing the end.
 */
#include "print_run.h"

#include "grating/print_command.h"
#include "grating/printer_service.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace {

struct TRunWords {
    Q_DECLARE_TR_FUNCTIONS(TPrintRun)
};

} // namespace

// What the window and the command's thread share, under one lock.
struct TPrintRun::TShared : TPrintControl {
    TPrintRun *Run = nullptr;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Answered = false;
    bool Print = false;
    int Dpi = 0;
    bool Stop = false;
    bool GiveUp = false; // the window is going away

    bool Confirm(int32_t &dpi) override
    {
        TPrintRun *run = Run;
        QMetaObject::invokeMethod(run, [run, dpi] { emit run->Confirming(dpi); }, Qt::QueuedConnection);
        std::unique_lock<std::mutex> hold(Lock);
        // The predicate also covers an answer given before this wait begins, so that wake-up
        // cannot be missed.
        Changed.wait(hold, [this] { return Answered || GiveUp; });
        if (!Print || GiveUp)
            return false;
        // The caller's value is replaced: asked with 600 and answered with 300, the command goes
        // on at 300.
        dpi = Dpi;
        return true;
    }
    bool StopRequested() override
    {
        std::lock_guard<std::mutex> hold(Lock);
        return Stop || GiveUp;
    }
    void CopyDone(int32_t done) override
    {
        TPrintRun *run = Run;
        QMetaObject::invokeMethod(run, [run, done] {
            run->m_done = done;
            emit run->Progress(done, run->m_copies);
        }, Qt::QueuedConnection);
    }
};

TPrintRun::TPrintRun(TPrinterService &printer, QObject *parent)
    : QObject(parent)
    , m_printer(printer)
{
}

TPrintRun::~TPrintRun()
{
    if (!m_thread)
        return;
    {
        // The lock must be released before the wait below, since the worker needs it to see
        // GiveUp.
        std::lock_guard<std::mutex> hold(m_shared->Lock);
        m_shared->GiveUp = true;
        m_shared->Changed.notify_all();
    }
    m_printer.Interrupt();
    m_thread->wait();
    delete m_thread;
}

bool TPrintRun::StopAsked() const
{
    if (!m_shared)
        return false;
    std::lock_guard<std::mutex> hold(m_shared->Lock);
    return m_shared->Stop;
}

void TPrintRun::Start(TLpiChoice lpi, int dpi, int copies)
{
    if (m_thread)
        return;
    // New state for each run, so an earlier answer or stop does not carry over.
    m_shared = std::make_shared<TShared>();
    m_shared->Run = this;
    m_copies = copies;
    m_done = 0;
    TPrinterService &printer = m_printer;
    auto shared = m_shared;
    m_thread = QThread::create([this, &printer, shared, lpi, dpi, copies] {
        QString failure;
        try {
            PrintGrating(printer, lpi, dpi, copies, shared.get());
        } catch (const std::exception &e) {
            failure = QString::fromStdString(e.what());
        } catch (...) {
            failure = TRunWords::tr("An unexpected error occurred.");
        }
        printer.EndCommand();
        // Queued after every progress call from this thread, so m_done is up to date when Finish
        // reads it.
        QMetaObject::invokeMethod(this, [this, failure] { Finish(failure); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("print command"));
    m_thread->start();
}

void TPrintRun::Answer(bool print, int dpi)
{
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->Lock);
    m_shared->Answered = true;
    m_shared->Print = print;
    m_shared->Dpi = dpi;
    m_shared->Changed.notify_all();
}

void TPrintRun::Stop()
{
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->Lock);
    m_shared->Stop = true;
}

void TPrintRun::Finish(const QString &failure)
{
    // The thread has handed over its last word: it ends at once.
    m_thread->wait();
    delete m_thread;
    // Cleared before the signal, so a directly connected slot may call Start again.
    m_thread = nullptr;
    emit Finished(m_done, m_copies, failure);
}
