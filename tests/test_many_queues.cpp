#include "app/application.h"
#include "app/printer_setup_dialog.h"
#include "cups_queue.h"
#include "grating/grating_summary.h"
#include "grating/print_error.h"
#include "print_now.h"
#include "printing/printer_catalog.h"
#include "printing/cups_printer_info.h"
#include "printing/description_cache.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kQueues = 200;

} // namespace

// A school's worth of printers: what printer setup and a print to the
// default printer ask of CUPS does not grow with their number. Counted in
// requests the scheduler logged, not in time.
class TestManyQueues : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

    int requests() const
    {
        QFile log(m_cups.dir() + "/log/access_log");
        if (!log.open(QIODevice::ReadOnly))
            return -1;
        return int(log.readAll().count('\n'));
    }
    // The requests logged while `action` runs, by name ("Create-Job").
    QStringList requestsDuring(const std::function<void()> &action)
    {
        QFile log(m_cups.dir() + "/log/access_log");
        log.open(QIODevice::ReadOnly);
        const qint64 from = log.size();
        action();
        QTest::qWait(200); // the scheduler writes its log after answering
        log.seek(from);
        QStringList names;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() >= 2)
                names << QString::fromLatin1(words[words.size() - 2]);
        }
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
        QString out;
        QVERIFY2(CupsQueue::admin("bash", {"-c", QString("for i in $(seq -w 1 %1); do lpadmin -p school-$i -E -v "
                                                          "capture:%2/out -m raw || exit 1; done")
                                                      .arg(kQueues)
                                                      .arg(m_cups.dir())},
                                   &out),
                 qPrintable(out));
        // One with a real driver's description too.
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", "hp-school", "-E", "-v", "capture:" + m_cups.dir() + "/out",
                                              "-m", "drv:///hpcups.drv/hp-laserjet_4000_series-pcl3.ppd"}));
        CupsQueue::admin("lpstat", {"-e"}, &out);
        QVERIFY(out.count('\n') >= kQueues);
    }

    void setupListsFromOneAnswer()
    {
        PrinterCatalog printers;
        PrinterSetupDialog dialog(printers);
        SelectedPrinter printer;
        int listed = 0;
        QString resolution;
        const QStringList asked = requestsDuring([&] {
            QTimer::singleShot(0, this, [&] {
                auto *combo = dialog.findChild<QComboBox *>("PrinterCombo");
                QTRY_VERIFY_WITH_TIMEOUT(combo->count() > kQueues, 20000);
                listed = combo->count();
                auto *label = dialog.findChild<QLineEdit *>("ResolutionLabel");
                QTRY_VERIFY_WITH_TIMEOUT(!label->text().contains(QString::fromUtf8("…")), 20000);
                resolution = label->text();
                dialog.reject();
            });
            dialog.execute(printer);
        });
        QCOMPARE(listed, kQueues + 8); // and the fixture's six, the HP, and the PDF file
        QCOMPARE(resolution, QString("not reported"));
        // One list, then the one queue shown: its description and capabilities.
        QVERIFY2(asked.count("CUPS-Get-Printers") == 1 && asked.size() <= 6, qPrintable(asked.join(", ")));
    }

    // --list-printers from one answer: the list with every queue's
    // resolutions in one request, the descriptions from the cache; asked
    // for (several at once) only when they were not kept. Its words are
    // those of every queue asked about one by one.
    void listingFromOneAnswer_data()
    {
        QTest::addColumn<QString>("lpdest");
        QTest::addColumn<bool>("cold");
        QTest::addRow("nothing kept yet") << "" << true;
        QTest::addRow("descriptions kept") << "" << false;
        QTest::addRow("the user's default, kept") << "raster-300" << false;
    }
    void listingFromOneAnswer()
    {
        QFETCH(QString, lpdest);
        QFETCH(bool, cold);
        if (cold) {
            QDir(descriptionCacheFolder()).removeRecursively();
            // Every queue's configuration older than the answer, to the second.
            QThread::msleep(1100);
        }
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("LPDEST");
        if (!lpdest.isEmpty())
            env.insert("LPDEST", lpdest);
        program.setProcessEnvironment(env);
        int status = -1;
        const QStringList asked = requestsDuring([&] {
            program.start(QStringLiteral(PROGRAM_PATH), {"--list-printers"});
            QVERIFY(program.waitForFinished(60000));
            status = program.exitCode();
        });
        QCOMPARE(status, 0);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(asked.count("CUPS-Get-Printers"), 1);
        // "-" is a GET: of a description, by a queue not known yet.
        QCOMPARE(asked.size(), cold ? 1 + lines.size() : 1);

        // The same words as asking each queue about itself.
        if (!lpdest.isEmpty())
            qputenv("LPDEST", lpdest.toLocal8Bit());
        CupsPrinterInfo info;
        const QStringList queues = info.queues();
        qunsetenv("LPDEST");
        QStringList expected;
        for (const QString &queue : queues) {
            const QString name = queue == queues.first() ? queue + " (default)" : queue;
            expected << name + ": " + describePrinterResolution(info.info(queue).resolution);
        }
        QCOMPARE(lines, expected);
        QCOMPARE(lines.first(), lpdest.isEmpty() ? QString("grating (default): not reported")
                                                 : QString("raster-300 (default): 300 DPI"));
        QVERIFY2(lines.contains("hp-school: 600 DPI (it can also print at 300 DPI)"), qPrintable(lines.join('\n')));
    }

    void printingToTheDefaultAsksOnce()
    {
        SelectedPrinter printer; // no queue named: CUPS's default, "grating"
        const int before = int(m_cups.documents().size());
        const QStringList asked = requestsDuring([&] { printNow(printer, LpiChoice::Lpi100, 600, 1); });
        QVERIFY(m_cups.waitUntilIdle());
        QCOMPARE(int(m_cups.documents().size()) - before, 1);
        QVERIFY2(!asked.contains("CUPS-Get-Printers"), qPrintable(asked.join(", ")));
        // One request for the job, its document inside.
        QVERIFY2(asked.count("Print-Job") == 1 && !asked.contains("Create-Job") && asked.size() <= 6,
                 qPrintable(asked.join(", ")));
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestManyQueues test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_many_queues.moc"
