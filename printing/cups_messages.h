#pragma once

#include <QString>

// Why the printing service did not take a job, as far as we can tell.
enum class CupsCause {
    Unreachable,   // nothing answers where the service should be
    TimedOut,      // it took the connection but stopped answering
    NoSuchPrinter, // the queue is gone
    UnknownPrinter, // no queue of that name was there when the command began
    NotAccepting,  // the queue rejects jobs
    SpoolFull,     // the service has no room to keep the job
    Forbidden,     // the service does not let this user print there
    Other,
};

// CUPS's answer to a failed request, taken right after it.
struct CupsFailure {
    int ippStatus = 0;
    int httpStatus = 0;
    bool timedOut = false;
    // The job was taken and its document was being handed over: a well-made
    // document refused then means the service could not keep it.
    bool duringDocument = false;
    QString detail; // CUPS's own sentence, where it has one a person can use
};
CupsFailure captureCupsFailure(bool timedOut, int httpStatus = 0);

// Sorted into a cause. `reachable` and `printerExists` come from asking
// again afresh, since CUPS's last status can be stale after a broken
// connection ("successful-ok" from a scheduler that died mid-job).
CupsCause classifyCupsFailure(const CupsFailure &failure, bool reachable, bool printerExists);

// Who reads the failures: a person at the window chooses printers in
// printer setup, a command line's user names them with options. Set once,
// as the program starts.
enum class FailureWords { Window, CommandLine };
void setFailureWords(FailureWords words);
FailureWords failureWords();

// The one place that turns a cause into words for the person at the
// window: what happened and what to do. `detail` is CUPS's own sentence,
// shown only where it adds something; `waitedMs`, how long the command
// really waited before it gave up (the time limit when not given).
// `during` names what was waited for when the service stopped answering.
enum class CupsWait { Answer, Description, Copy };
QString describeCupsFailure(CupsCause cause, const QString &printer, const QString &detail = {}, int waitedMs = -1,
                            CupsWait during = CupsWait::Answer);
