#pragma once

#include "grating/grating_summary.h"
#include "grating/print_request.h"
#include "printing/cups_printer_info.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class PrintTarget;

// What a job asks the person before it prints, once the printer has said
// what it is: whether to print at a resolution the printer says it does
// not have, and whether to send a job that would wait.
struct PrintQuestion {
    enum class Kind { Resolution, Waiting };
    Kind kind = Kind::Resolution;
    QString printer;
    int dpi = 0;                   // the resolution the request asks for
    int copies = 0;                // the copies it asks for
    ResolutionMismatch mismatch;  // Resolution: what the printer would make of it
    QString reason;                // Waiting: why the job would wait
};
// The answer: go on (at `dpi`, which may be the printer's own), or drop the job.
struct PrintAnswer {
    bool print = false;
    int dpi = 0;
};

// How the steps of a job are steered, from the job's own thread.
struct PrintSteering {
    // Asked each question in turn; null answers every one with "print".
    std::function<PrintAnswer(const PrintQuestion &)> ask;
    // The printer has been asked about itself.
    std::function<void(const CupsQueueInfo &)> described;
    // `done` copies have been handed over so far.
    std::function<void(int done)> copyDone;
    // Asked before every copy after the first: true ends the job there.
    std::function<bool()> stopRequested;
};

// One job's steps, on the caller's thread: the printer described over the
// target's own connection, the questions, the sheet laid out and its
// document made once, then every copy sent (or the file written). Throws
// PrintError with what went wrong, saying which copies were finished.
void runPrintJob(const PrintRequest &request, PrintTarget &target, const PrintSteering &steering = {});

// One job on a thread of its own, which owns all its state: the window
// keeps painting and answering while the printer is asked and the copies
// go out. Its questions, progress and end come as signals on the thread
// the job was made on. Stopping ends every wait of the job within a second.
class PrintJob : public QObject
{
    Q_OBJECT

public:
    using TargetMaker = std::function<std::unique_ptr<PrintTarget>(const PrintRequest &)>;
    PrintJob(const PrintRequest &request, TargetMaker makeTarget, QObject *parent = nullptr);
    // A job still going is stopped, and its thread waited for.
    ~PrintJob() override;

    const PrintRequest &request() const { return m_request; }
    bool isRunning() const { return m_running; }
    int done() const { return m_done; }
    // The printer as it answered; empty until it has.
    const QString &printer() const { return m_printer; }
    bool stopAsked() const { return m_stopAsked; }

    void start();
    // The answer to questionAsked.
    void answer(const PrintAnswer &answer);
    // No copy starts after the one being sent, which has a moment to go
    // out; then whatever the job waits for is given up.
    void stop();

signals:
    void described(const QString &printer, const CupsQueueInfo &info);
    // Nothing is drawn until answer().
    void questionAsked(const PrintQuestion &question);
    void progress(int done, int copies);
    // `failure` is the message of what ended the job early, empty if nothing did.
    void finished(int done, int copies, const QString &failure);

private:
    struct Shared;
    void finish(const QString &failure);

    const PrintRequest m_request;
    TargetMaker m_makeTarget;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
    bool m_stopAsked = false;
    int m_done = 0;
    QString m_printer;
};
