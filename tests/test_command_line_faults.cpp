#include "command_run.h"
#include "cups_queue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cups/cups.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The jobs the scheduler holds after job `after`, in every state.
struct KeptJobs {
    int count = 0;
    int completed = 0;
    int pending = 0;
};

KeptJobs keptJobs(int after)
{
    KeptJobs kept;
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id <= after)
            continue;
        ++kept.count;
        kept.completed += jobs[i].state == IPP_JSTATE_COMPLETED;
        kept.pending += jobs[i].state == IPP_JSTATE_PENDING || jobs[i].state == IPP_JSTATE_HELD;
    }
    cupsFreeJobs(count, jobs);
    return kept;
}

int lastJob()
{
    int last = 0;
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

// Does `act` the moment the scheduler has logged its `count`-th answer to
// `operation` from now on: it watches the access log as it grows, so the
// scheduler is caught between one request and the next.
class WhenAnswered
{
public:
    WhenAnswered(const QString &accessLog, const QByteArray &operation, int count, std::function<void()> act)
    {
        QFile log(accessLog);
        const qint64 start = log.open(QIODevice::ReadOnly) ? log.size() : 0;
        m_thread = std::thread([=] {
            const int watch = inotify_init1(IN_NONBLOCK);
            inotify_add_watch(watch, QFile::encodeName(accessLog).constData(), IN_MODIFY);
            QFile file(accessLog);
            file.open(QIODevice::ReadOnly);
            file.seek(start);
            QByteArray pending;
            int seen = 0;
            while (!m_stop && seen < count) {
                pollfd waiting{watch, POLLIN, 0};
                ::poll(&waiting, 1, 20);
                char events[4096];
                while (::read(watch, events, sizeof events) > 0) {
                }
                pending += file.readAll();
                const int end = int(pending.lastIndexOf('\n'));
                if (end < 0)
                    continue;
                seen += int(pending.left(end).count(operation));
                pending.remove(0, end + 1);
            }
            ::close(watch);
            if (seen >= count) {
                act();
                m_done = true;
            }
        });
    }
    ~WhenAnswered() { finish(); }
    // Stops watching; true when it had acted.
    bool finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_done;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// What the command said of its copies: how many went ("N of the M
// copies"), and whether it named one that may still print.
struct Said {
    int went = -1;
    bool mayStillPrint = false;
};

Said saidOf(const QString &err, int copies)
{
    Said said;
    const auto went = QRegularExpression(QString("(\\d+) of the %1 copies").arg(copies)).match(err);
    said.went = went.hasMatch() ? went.captured(1).toInt() : -1;
    said.mayStillPrint = err.contains("may still print");
    return said;
}

} // namespace

// The command line against a scheduler of its own that is stalled, paused
// or left without a default, each run checked against the jobs the
// scheduler really kept.
class TestCommandLineFaults : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;
    QTemporaryDir m_home; // no ~/.cups/lpoptions of the machine's

    qint64 schedulerPid() const
    {
        QFile pid(m_cups.dir() + "/cupsd.pid");
        return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    }

    // Requests of `operation` the scheduler has answered so far.
    int answered(const QByteArray &operation) const
    {
        QFile log(m_cups.dir() + "/log/access_log");
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(operation)) : 0;
    }

    CommandRun run(const QStringList &args, const std::function<void(QProcess &)> &whileRunning = {})
    {
        CommandSetup setup;
        setup.homeFolder = m_home.path();
        setup.whileRunning = whileRunning;
        return runCommand(args, setup);
    }

private slots:
    void initTestCase() { QVERIFY2(m_cups.isRunning(), "the private scheduler is not running"); }

    // As lp: no default set is a failure that names --printer, never the
    // first queue listed; the list then marks none as the default.
    void noDefaultPrinter()
    {
        QVERIFY(m_cups.addQueue("for-a-moment"));
        QVERIFY(CupsQueue::admin("lpadmin", {"-d", "for-a-moment"}));
        QVERIFY(CupsQueue::admin("lpadmin", {"-x", "for-a-moment"}));
        const int before = lastJob();

        CommandRun result = run({"--print"});
        const KeptJobs kept = keptJobs(before);
        CommandRun listed = run({"--list-printers"});
        QVERIFY(CupsQueue::admin("lpadmin", {"-d", "grating"}));

        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QString("No default printer is set: name one with --printer (diffraction-grating "
                                     "--list-printers lists them).\n"));
        QCOMPARE(kept.count, 0);
        QCOMPARE(listed.status, 0);
        QVERIFY2(listed.out.contains("grating: not reported\n"), qPrintable(listed.out));
        QVERIFY2(!listed.out.contains("(default)"), qPrintable(listed.out));
        // And the default once there is one.
        listed = run({"--list-printers"});
        QVERIFY2(listed.out.startsWith("grating (default): not reported\n"), qPrintable(listed.out));
    }

    // The window asks first; a script is told on standard error, and its
    // jobs wait in the queue.
    void pausedQueueWarnsAndSends()
    {
        QVERIFY(CupsQueue::admin("cupsdisable", {"grating"}));
        const int before = lastJob();
        const int documents = int(m_cups.documents().size());
        const CommandRun result = run({"--print", "--printer", "grating", "--copies", "2"});
        const KeptJobs kept = keptJobs(before);
        QVERIFY(CupsQueue::admin("cupsenable", {"grating"}));

        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString("Warning: The printer \"grating\" is paused: the job will wait until it is "
                                     "resumed.\n"));
        QCOMPARE(result.out, QString());
        QCOMPARE(kept.count, 2);
        QCOMPARE(kept.pending, 2);
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(int(m_cups.documents().size()) - documents, 2);
    }

    void signalEndsTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("printer");
        QTest::addRow("SIGINT") << SIGINT << QStringList{"--printer", "grating"};
        QTest::addRow("SIGTERM") << SIGTERM << QStringList{"--printer", "grating"};
        // The default queue, which the job looked up itself, is named too.
        QTest::addRow("SIGHUP, the default queue") << SIGHUP << QStringList();
    }

    // A signal during a run stops it after the copy being sent, even while
    // the scheduler is stalled; the count said is what the scheduler kept,
    // every copy of it printed, none cancelled.
    void signalEndsTheRun()
    {
        QFETCH(int, signal);
        QFETCH(QStringList, printer);
        const qint64 scheduler = schedulerPid();
        QVERIFY(scheduler > 0);
        const int before = lastJob();
        const int documents = int(m_cups.documents().size());
        const int created = answered("Print-Job");
        // 99 copies of about a millisecond each: the run outlasts the
        // watch on the scheduler's log, however busy the machine.
        const CommandRun result = run(QStringList{"--print", "--copies", "99"} + printer, [&](QProcess &program) {
            QElapsedTimer clock;
            clock.start();
            while (answered("Print-Job") < created + 3 && clock.elapsed() < 30000)
                QThread::msleep(2);
            ::kill(pid_t(scheduler), SIGSTOP);
            ::kill(pid_t(program.processId()), signal);
            QThread::msleep(300);
            ::kill(pid_t(scheduler), SIGCONT);
        });
        ::kill(pid_t(scheduler), SIGCONT);

        QCOMPARE(result.status, 128 + signal);
        const auto said = QRegularExpression("^Stopped: (\\d+) of 99 copies went to \"grating\".\n$").match(result.err);
        QVERIFY2(said.hasMatch(), qPrintable(result.err));
        const int went = said.captured(1).toInt();
        QVERIFY2(went >= 3 && went < 99, qPrintable(result.err));
        QVERIFY(m_cups.waitUntilIdle());
        const KeptJobs kept = keptJobs(before);
        QCOMPARE(kept.count, went);
        QCOMPARE(kept.completed, went);
        QCOMPARE(int(m_cups.documents().size()) - documents, went);
    }

    // The scheduler stops right after it has taken a job and resumes only once
    // the command has given up: the copy it was sending is either
    // withdrawn or named as one that may still print, and nothing is left
    // in the queue waiting for a document that will never come.
    void stalledAfterTakingAJob()
    {
        const qint64 scheduler = schedulerPid();
        QVERIFY(scheduler > 0);
        const int before = lastJob();
        const int documents = int(m_cups.documents().size());
        WhenAnswered stall(m_cups.dir() + "/log/access_log", "Print-Job", 6,
                            [scheduler] { ::kill(pid_t(scheduler), SIGSTOP); });
        QElapsedTimer clock;
        clock.start();
        const CommandRun result = run({"--print", "--printer", "grating", "--copies", "99"});
        const qint64 waited = clock.elapsed();
        const bool stalled = stall.finish();
        ::kill(pid_t(scheduler), SIGCONT);
        QVERIFY(stalled);
        // A job left waiting for its document would keep the queue busy.
        QVERIFY(m_cups.waitUntilIdle(30000));

        QCOMPARE(result.status, 1);
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.startsWith("The printing service (CUPS) did not answer within 20 seconds. A copy was "
                                       "being sent to \"grating\";"),
                 qPrintable(result.err));
        QVERIFY2(waited < 30000, qPrintable(QString::number(waited)));
        const Said said = saidOf(result.err, 99);
        QVERIFY2(said.went >= 5, qPrintable(result.err));
        const int printed = int(m_cups.documents().size()) - documents;
        QVERIFY2(printed == said.went || (said.mayStillPrint && printed == said.went + 1),
                 qPrintable(QString("%1 printed: %2").arg(printed).arg(result.err)));
        QCOMPARE(keptJobs(before).pending, 0);
    }

    // A slow scheduler that answers, stopped and running in turns: the
    // time limit is for a wait without an answer, not for the whole run.
    void slowButAnswering()
    {
        const qint64 scheduler = schedulerPid();
        QVERIFY(scheduler > 0);
        const int before = lastJob();
        const int documents = int(m_cups.documents().size());
        constexpr int copies = 99;
        // Stopped a second and running 2 ms, in turns, until it has been
        // stopped longer than one time limit in all; then it runs on. A copy
        // takes well under a millisecond: the short turns keep the 99 copies
        // from all going out before the stops add up to more than a limit.
        std::atomic<bool> over{false};
        std::atomic<bool> stalledLongerThanALimit{false};
        std::thread turns([&] {
            int stoppedMs = 0;
            while (!over && stoppedMs < 21000) {
                ::kill(pid_t(scheduler), SIGSTOP);
                for (int i = 0; i < 10 && !over; ++i)
                    QThread::msleep(100);
                ::kill(pid_t(scheduler), SIGCONT);
                stoppedMs += 1000;
                QThread::msleep(2);
            }
            stalledLongerThanALimit = !over && stoppedMs >= 21000;
        });
        const CommandRun result = run({"--print", "--printer", "grating", "--copies", QString::number(copies)});
        over = true;
        turns.join();
        ::kill(pid_t(scheduler), SIGCONT);
        QVERIFY(m_cups.waitUntilIdle());

        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        // Or the run proves nothing.
        QVERIFY(stalledLongerThanALimit);
        QCOMPARE(keptJobs(before).completed, copies);
        QCOMPARE(int(m_cups.documents().size()) - documents, copies);
    }

    // The scheduler killed during a run: the service cannot be reached, and
    // the count said is what the scheduler, started again, prints.
    void killedMidRun()
    {
        // The run can be over before the kill lands (a copy takes about a
        // millisecond): only a run the kill cut short says anything, and a
        // run it missed is tried again.
        CommandRun result;
        int before = 0;
        int documents = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qint64 scheduler = schedulerPid();
            QVERIFY(scheduler > 0);
            before = lastJob();
            documents = int(m_cups.documents().size());
            WhenAnswered kill(m_cups.dir() + "/log/access_log", "Print-Job", 3,
                               [scheduler] { ::kill(pid_t(scheduler), SIGKILL); });
            result = run({"--print", "--printer", "grating", "--copies", "99"});
            const bool acted = kill.finish();
            if (acted)
                QVERIFY(m_cups.script("restart"));
            QVERIFY(m_cups.waitUntilIdle(30000));
            if (acted && result.status != 0)
                break;
            QVERIFY2(result.status == 0, qPrintable(result.err));
        }
        QVERIFY2(result.status != 0, "the scheduler was never killed during a run");

        QCOMPARE(result.status, 1);
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.startsWith("The printing service (CUPS) cannot be reached."), qPrintable(result.err));
        // A scheduler killed loses the jobs it had not saved yet: the
        // copies it had taken are named as such, not as printed.
        const Said said = saidOf(result.err, 99);
        QVERIFY2(said.went >= 2, qPrintable(result.err));
        QVERIFY2(result.err.contains(QString("CUPS had taken %1 of the 99 copies before this; it may have lost those "
                                             "it had not yet printed")
                                         .arg(said.went)),
                 qPrintable(result.err));
        const int printed = int(m_cups.documents().size()) - documents;
        QVERIFY2(printed <= said.went, qPrintable(QString("%1 printed: %2").arg(printed).arg(result.err)));
        QCOMPARE(keptJobs(before).pending, 0);
    }

    // The queue deleted during a run: only the copies that reached the
    // printer are said to have gone.
    void queueDeletedMidRun()
    {
        // A copy over a raw queue takes about a millisecond, so the run can
        // be over before the deletion is asked: the deletion must land
        // between two copies for this test to say anything, and a run it
        // missed is tried again on a queue of its own.
        CommandRun result;
        int documents = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QString queue = QString("doomed-%1").arg(attempt);
            QVERIFY(m_cups.addQueue(queue));
            documents = int(m_cups.documents().size());
            // The scheduler is held while the deletion is asked, so that it
            // is answered before the next copy.
            const qint64 scheduler = schedulerPid();
            WhenAnswered remove(m_cups.dir() + "/log/access_log", "Print-Job", 3, [scheduler, queue] {
                ::kill(pid_t(scheduler), SIGSTOP);
                QProcess deletion;
                deletion.start("lpadmin", {"-x", queue});
                QThread::msleep(200);
                ::kill(pid_t(scheduler), SIGCONT);
                deletion.waitForFinished(30000);
            });
            result = run({"--print", "--printer", queue, "--copies", "99"});
            const bool acted = remove.finish();
            QVERIFY(m_cups.waitUntilIdle());
            if (acted && result.status != 0)
                break;
            QVERIFY2(result.status == 0, qPrintable(result.err));
        }
        QVERIFY2(result.status != 0, "the queue was never deleted during a run");

        QCOMPARE(result.status, 1);
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.startsWith("The printer \"doomed-"), qPrintable(result.err));
        QVERIFY2(result.err.contains("\" no longer exists."), qPrintable(result.err));
        // CUPS deletes a queue's jobs with it, printed or not: what it had
        // taken is said as taken, and no more printed than that.
        const Said said = saidOf(result.err, 99);
        QVERIFY2(said.went >= 1, qPrintable(result.err));
        QVERIFY2(result.err.contains(QString("CUPS had taken %1 of the 99 copies before this and deletes a printer's "
                                             "jobs with it: only those already printed went.")
                                         .arg(said.went)),
                 qPrintable(result.err));
        QVERIFY(int(m_cups.documents().size()) - documents <= said.went);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineFaults)
#include "test_command_line_faults.moc"
