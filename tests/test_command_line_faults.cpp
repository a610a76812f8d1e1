#include "command_run.h"
#include "cups_queue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <sys/types.h>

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
        const int created = answered("Create-Job");
        const TCommandRun result = run({"--print", "--printer", "grating", "--copies", "20"}, [&](QProcess &program) {
            QElapsedTimer clock;
            clock.start();
            while (answered("Create-Job") < created + 3 && clock.elapsed() < 30000)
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
};

QTEST_GUILESS_MAIN(TestCommandLineFaults)
#include "test_command_line_faults.moc"
