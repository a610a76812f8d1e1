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
struct TKeptJobs {
    int Count = 0;
    int Completed = 0;
    int Pending = 0;
};

TKeptJobs keptJobs(int after)
{
    TKeptJobs kept;
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id <= after)
            continue;
        ++kept.Count;
        kept.Completed += jobs[i].state == IPP_JSTATE_COMPLETED;
        kept.Pending += jobs[i].state == IPP_JSTATE_PENDING || jobs[i].state == IPP_JSTATE_HELD;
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
class TWhenAnswered
{
public:
    TWhenAnswered(const QString &accessLog, const QByteArray &operation, int count, std::function<void()> act)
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
    ~TWhenAnswered() { Finish(); }
    // Stops watching; true when it had acted.
    bool Finish()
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
struct TSaid {
    int Went = -1;
    bool MayStillPrint = false;
};

TSaid saidOf(const QString &err, int copies)
{
    TSaid said;
    const auto went = QRegularExpression(QString("(\\d+) of the %1 copies").arg(copies)).match(err);
    said.Went = went.hasMatch() ? went.captured(1).toInt() : -1;
    said.MayStillPrint = err.contains("may still print");
    return said;
}

} // namespace

// The command line against a scheduler of its own that is stalled, paused
// or left without a default, each run checked against the jobs the
// scheduler really kept.
class TestCommandLineFaults : public QObject
{
    Q_OBJECT

    TCupsQueue m_cups;
    QTemporaryDir m_home; // no ~/.cups/lpoptions of the machine's

    qint64 schedulerPid() const
    {
        QFile pid(m_cups.Dir() + "/cupsd.pid");
        return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    }

    // Requests of `operation` the scheduler has answered so far.
    int answered(const QByteArray &operation) const
    {
        QFile log(m_cups.Dir() + "/log/access_log");
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(operation)) : 0;
    }

    TCommandRun run(const QStringList &args, const std::function<void(QProcess &)> &whileRunning = {})
    {
        TCommandSetup setup;
        setup.HomeFolder = m_home.path();
        setup.WhileRunning = whileRunning;
        return runCommand(args, setup);
    }

private slots:
    void initTestCase() { QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running"); }

    // As lp: no default set is a failure that names --printer, never the
    // first queue listed; the list then marks none as the default.
    void noDefaultPrinter()
    {
        QVERIFY(m_cups.AddQueue("for-a-moment"));
        QVERIFY(TCupsQueue::Admin("lpadmin", {"-d", "for-a-moment"}));
        QVERIFY(TCupsQueue::Admin("lpadmin", {"-x", "for-a-moment"}));
        const int before = lastJob();

        TCommandRun result = run({"--print"});
        const TKeptJobs kept = keptJobs(before);
        TCommandRun listed = run({"--list-printers"});
        QVERIFY(TCupsQueue::Admin("lpadmin", {"-d", "grating"}));

        QCOMPARE(result.Status, 1);
        QCOMPARE(result.Err, QString("No default printer is set: name one with --printer (diffraction-grating "
                                     "--list-printers lists them).\n"));
        QCOMPARE(kept.Count, 0);
        QCOMPARE(listed.Status, 0);
        QVERIFY2(listed.Out.contains("grating: not reported\n"), qPrintable(listed.Out));
        QVERIFY2(!listed.Out.contains("(default)"), qPrintable(listed.Out));
        // And the default once there is one.
        listed = run({"--list-printers"});
        QVERIFY2(listed.Out.startsWith("grating (default): not reported\n"), qPrintable(listed.Out));
    }

    // The window asks first; a script is told on standard error, and its
    // jobs wait in the queue.
    void pausedQueueWarnsAndSends()
    {
        QVERIFY(TCupsQueue::Admin("cupsdisable", {"grating"}));
        const int before = lastJob();
        const int documents = int(m_cups.Documents().size());
        const TCommandRun result = run({"--print", "--printer", "grating", "--copies", "2"});
        const TKeptJobs kept = keptJobs(before);
        QVERIFY(TCupsQueue::Admin("cupsenable", {"grating"}));

        QCOMPARE(result.Status, 0);
        QCOMPARE(result.Err, QString("Warning: The printer \"grating\" is paused: the job will wait until it is "
                                     "resumed.\n"));
        QCOMPARE(result.Out, QString());
        QCOMPARE(kept.Count, 2);
        QCOMPARE(kept.Pending, 2);
        QVERIFY(m_cups.WaitUntilIdle());
        QCOMPARE(int(m_cups.Documents().size()) - documents, 2);
    }

    void signalEndsTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addRow("SIGINT") << SIGINT;
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("SIGHUP") << SIGHUP;
    }

    // A signal during a run stops it after the copy being sent, even while
    // the scheduler is stalled; the count said is what the scheduler kept,
    // every copy of it printed, none cancelled.
    void signalEndsTheRun()
    {
        QFETCH(int, signal);
        const qint64 scheduler = schedulerPid();
        QVERIFY(scheduler > 0);
        const int before = lastJob();
        const int documents = int(m_cups.Documents().size());
        const int created = answered("Print-Job");
        const TCommandRun result = run({"--print", "--printer", "grating", "--copies", "20"}, [&](QProcess &program) {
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

        QCOMPARE(result.Status, 128 + signal);
        const auto said = QRegularExpression("^Stopped: (\\d+) of 20 copies went to \"grating\".\n$").match(result.Err);
        QVERIFY2(said.hasMatch(), qPrintable(result.Err));
        const int went = said.captured(1).toInt();
        QVERIFY2(went >= 3 && went < 20, qPrintable(result.Err));
        QVERIFY(m_cups.WaitUntilIdle());
        const TKeptJobs kept = keptJobs(before);
        QCOMPARE(kept.Count, went);
        QCOMPARE(kept.Completed, went);
        QCOMPARE(int(m_cups.Documents().size()) - documents, went);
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
        const int documents = int(m_cups.Documents().size());
        TWhenAnswered stall(m_cups.Dir() + "/log/access_log", "Print-Job", 6,
                            [scheduler] { ::kill(pid_t(scheduler), SIGSTOP); });
        QElapsedTimer clock;
        clock.start();
        const TCommandRun result = run({"--print", "--printer", "grating", "--copies", "40"});
        const qint64 waited = clock.elapsed();
        const bool stalled = stall.Finish();
        ::kill(pid_t(scheduler), SIGCONT);
        QVERIFY(stalled);
        // A job left waiting for its document would keep the queue busy.
        QVERIFY(m_cups.WaitUntilIdle(30000));

        QCOMPARE(result.Status, 1);
        QCOMPARE(result.Err.count('\n'), 1);
        QVERIFY2(result.Err.startsWith("The printing service (CUPS) did not answer within 20 seconds. A copy was "
                                       "being sent to \"grating\";"),
                 qPrintable(result.Err));
        QVERIFY2(waited < 30000, qPrintable(QString::number(waited)));
        const TSaid said = saidOf(result.Err, 40);
        QVERIFY2(said.Went >= 5, qPrintable(result.Err));
        const int printed = int(m_cups.Documents().size()) - documents;
        QVERIFY2(printed == said.Went || (said.MayStillPrint && printed == said.Went + 1),
                 qPrintable(QString("%1 printed: %2").arg(printed).arg(result.Err)));
        QCOMPARE(keptJobs(before).Pending, 0);
    }

    // A slow scheduler that answers, stopped and running in turns: the
    // time limit is for a wait without an answer, not for the whole run.
    void slowButAnswering()
    {
        const qint64 scheduler = schedulerPid();
        QVERIFY(scheduler > 0);
        const int before = lastJob();
        const int documents = int(m_cups.Documents().size());
        constexpr int copies = 99;
        // Stopped a second and running 5 ms, in turns, until it has been
        // stopped longer than one time limit in all; then it runs on.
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
                QThread::msleep(5);
            }
            stalledLongerThanALimit = !over && stoppedMs >= 21000;
        });
        const TCommandRun result = run({"--print", "--printer", "grating", "--copies", QString::number(copies)});
        over = true;
        turns.join();
        ::kill(pid_t(scheduler), SIGCONT);
        QVERIFY(m_cups.WaitUntilIdle());

        QCOMPARE(result.Err, QString());
        QCOMPARE(result.Status, 0);
        // Or the run proves nothing.
        QVERIFY(stalledLongerThanALimit);
        QCOMPARE(keptJobs(before).Completed, copies);
        QCOMPARE(int(m_cups.Documents().size()) - documents, copies);
    }

    // The scheduler killed during a run: the service cannot be reached, and
    // the count said is what the scheduler, started again, prints.
    void killedMidRun()
    {
        const qint64 scheduler = schedulerPid();
        QVERIFY(scheduler > 0);
        const int before = lastJob();
        const int documents = int(m_cups.Documents().size());
        TWhenAnswered kill(m_cups.Dir() + "/log/access_log", "Print-Job", 5,
                           [scheduler] { ::kill(pid_t(scheduler), SIGKILL); });
        const TCommandRun result = run({"--print", "--printer", "grating", "--copies", "20"});
        QVERIFY(kill.Finish());
        QVERIFY(m_cups.Script("restart"));
        QVERIFY(m_cups.WaitUntilIdle(30000));

        QCOMPARE(result.Status, 1);
        QCOMPARE(result.Err.count('\n'), 1);
        QVERIFY2(result.Err.startsWith("The printing service (CUPS) cannot be reached."), qPrintable(result.Err));
        // A scheduler killed loses the jobs it had not saved yet: the
        // copies it had taken are named as such, not as printed.
        const TSaid said = saidOf(result.Err, 20);
        QVERIFY2(said.Went >= 4, qPrintable(result.Err));
        QVERIFY2(result.Err.contains(QString("CUPS had taken %1 of the 20 copies before this; it may have lost those "
                                             "it had not yet printed")
                                         .arg(said.Went)),
                 qPrintable(result.Err));
        const int printed = int(m_cups.Documents().size()) - documents;
        QVERIFY2(printed <= said.Went, qPrintable(QString("%1 printed: %2").arg(printed).arg(result.Err)));
        QCOMPARE(keptJobs(before).Pending, 0);
    }

    // The queue deleted during a run: only the copies that reached the
    // printer are said to have gone.
    void queueDeletedMidRun()
    {
        QVERIFY(m_cups.AddQueue("doomed"));
        const int documents = int(m_cups.Documents().size());
        // The run is faster than lpadmin: the scheduler is held while the
        // deletion is asked, so that it lands between two copies.
        const qint64 scheduler = schedulerPid();
        TWhenAnswered remove(m_cups.Dir() + "/log/access_log", "Print-Job", 5, [scheduler] {
            ::kill(pid_t(scheduler), SIGSTOP);
            QProcess deletion;
            deletion.start("lpadmin", {"-x", "doomed"});
            QThread::msleep(200);
            ::kill(pid_t(scheduler), SIGCONT);
            deletion.waitForFinished(30000);
        });
        const TCommandRun result = run({"--print", "--printer", "doomed", "--copies", "20"});
        QVERIFY(remove.Finish());
        QVERIFY(m_cups.WaitUntilIdle());

        QCOMPARE(result.Status, 1);
        QCOMPARE(result.Err.count('\n'), 1);
        QVERIFY2(result.Err.startsWith("The printer \"doomed\" no longer exists."), qPrintable(result.Err));
        // CUPS deletes a queue's jobs with it, printed or not: what it had
        // taken is said as taken, and no more printed than that.
        const TSaid said = saidOf(result.Err, 20);
        QVERIFY2(said.Went >= 1, qPrintable(result.Err));
        QVERIFY2(result.Err.contains(QString("CUPS had taken %1 of the 20 copies before this and deletes a printer's "
                                             "jobs with it: only those already printed went.")
                                         .arg(said.Went)),
                 qPrintable(result.Err));
        QVERIFY(int(m_cups.Documents().size()) - documents <= said.Went);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineFaults)
#include "test_command_line_faults.moc"
