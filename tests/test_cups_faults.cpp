/*
 * Breaks the printing service or the disk on purpose while printing from within the test process,
 * then checks the message and the documents the queue captured. Each test notes how many documents
 * exist beforehand, causes the fault, prints, and undoes the fault before its first check on the
 * outcome, because a failed check returns at once and would leave the fault in place for the tests
 * after it. The two tests with a full disk need root and are skipped without it.
 */
#include "cups_queue.h"
#include "printing/cups_connection.h"
#include "print_now.h"
#include "grating/print_error.h"
#include "print_failure.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

// Returns the words of the failure, or an empty string if the print went through. 200 LPI at 600
// DPI is a whole step of 3 dots, so the grating itself gives no cause for refusal.
QString failureOf(const SelectedPrinter &printer, int copies)
{
    return printFailure([&] { printNow(printer, LpiChoice::Lpi200, 600, copies); });
}

// A small tmpfs over `folder`, filled up to its last few blocks.
bool mountFull(const QString &folder, const QString &keepFolder = QString())
{
    if (!CupsQueue::admin("mount", {"-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs", folder}))
        return false;
    // Made after the mount, which hides whatever the folder held before, and ahead of the filler,
    // which takes the room.
    if (!keepFolder.isEmpty())
        QDir().mkpath(keepFolder);
    if (!keepFolder.isEmpty())
        CupsQueue::admin("chmod", {"1777", keepFolder});
    // The result is ignored on purpose: `dd` running out of room is the state wanted here.
    CupsQueue::admin("dd", {"if=/dev/zero", "of=" + folder + "/filler", "bs=1k", "count=64"});
    return true;
}

} // namespace

// Real faults of the printing service and the disk, each followed by a
// print that works: the message says what happened, nothing broken is
// printed, and the program can go on.
class TestCupsFaults : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

    // Gives 0 if the file cannot be read or holds no number. Callers must rule that out before
    // signalling, since `kill` with 0 reaches the test's own process group.
    qint64 schedulerPid() const
    {
        QFile pid(m_cups.dir() + "/cupsd.pid");
        return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    }

    // Every captured document opens and holds one page; returns how many.
    int completeDocuments(int from)
    {
        // Skips the first `from` documents, those captured before the fault. A broken one gives
        // -1, which stays distinct from 0, no documents at all.
        const QStringList documents = m_cups.documents().mid(from);
        for (const QString &document : documents) {
            if (CupsQueue::pageCount(document) != 1)
                return -1;
        }
        return int(documents.size());
    }

    // A failed check in here is recorded but leaves only this helper; the calling test goes on.
    void printsAgain(const SelectedPrinter &printer)
    {
        const int before = int(m_cups.documents().size());
        QCOMPARE(failureOf(printer, 1), QString());
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(completeDocuments(before), 1);
    }

private slots:
    void initTestCase() { QVERIFY2(m_cups.isRunning(), "the private scheduler is not running"); }

    void pausedSchedulerTimesOut()
    {
        SelectedPrinter printer;
        printer.queue = "grating";
        CupsConnection::setTimeouts(1000, 1500);
        const qint64 pid = schedulerPid();
        QVERIFY(pid > 0);
        const int before = int(m_cups.documents().size());

        // A stopped scheduler keeps its socket open, so connections are not refused, they just get
        // no answer.
        QVERIFY(::kill(pid_t(pid), SIGSTOP) == 0);
        QElapsedTimer clock;
        clock.start();
        const QString message = failureOf(printer, 3);
        const qint64 waited = clock.elapsed();
        ::kill(pid_t(pid), SIGCONT);

        QVERIFY2(message.startsWith("The printing service (CUPS) did not answer within 3 seconds."), qPrintable(message));
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
        QVERIFY(m_cups.waitUntilIdle());
        // Requests already sent may still be served once the scheduler resumes, so the number of
        // copies is left open; only a broken document fails.
        QVERIFY(completeDocuments(before) >= 0);
        printsAgain(printer);
        CupsConnection::setTimeouts(CupsConnection::kDefaultConnectTimeoutMs,
                                     CupsConnection::kDefaultRequestTimeoutMs);
    }

    void fullSpoolIsNamed()
    {
        const QString spool = m_cups.dir() + "/spool";
        if (!mountFull(spool, spool + "/tmp"))
            QSKIP("mounting a small file system needs root");
        SelectedPrinter printer;
        printer.queue = "grating";
        const int before = int(m_cups.documents().size());
        const QString message = failureOf(printer, 2);
        CupsQueue::admin("umount", {spool});
        QVERIFY2(message.contains("no room left in its spool folder"), qPrintable(message));
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(completeDocuments(before), 0);
        printsAgain(printer);
    }

    // Jobs are made in memory: a full temporary folder does not stop them.
    void fullTemporaryFolderDoesNotMatter()
    {
        QTemporaryDir dir;
        if (!mountFull(dir.path()))
            QSKIP("mounting a small file system needs root");
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        SelectedPrinter printer;
        printer.queue = "grating";
        const int before = int(m_cups.documents().size());
        const QString message = failureOf(printer, 2);
        qputenv("TMPDIR", oldTmp);
        CupsQueue::admin("umount", {dir.path()});
        QCOMPARE(message, QString());
        QVERIFY(m_cups.waitUntilIdle());
        // One document for each copy.
        QCOMPARE(completeDocuments(before), 2);
    }
};

QTEST_MAIN(TestCupsFaults)
#include "test_cups_faults.moc"
