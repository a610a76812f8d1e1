#include "app/application.h"
#include "app/printer_setup_dialog.h"
#include "cups_queue.h"
#include "grating/print_command.h"
#include "printing/cups_printer_service.h"
#include "printing/printer_catalog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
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

    TCupsQueue m_cups;

    int requests() const
    {
        QFile log(m_cups.Dir() + "/log/access_log");
        if (!log.open(QIODevice::ReadOnly))
            return -1;
        return int(log.readAll().count('\n'));
    }
    // The requests logged while `action` runs, by name ("Create-Job").
    QStringList requestsDuring(const std::function<void()> &action)
    {
        QFile log(m_cups.Dir() + "/log/access_log");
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
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
        QString out;
        QVERIFY2(TCupsQueue::Admin("bash", {"-c", QString("for i in $(seq -w 1 %1); do lpadmin -p school-$i -E -v "
                                                          "capture:%2/out -m raw || exit 1; done")
                                                      .arg(kQueues)
                                                      .arg(m_cups.Dir())},
                                   &out),
                 qPrintable(out));
        TCupsQueue::Admin("lpstat", {"-e"}, &out);
        QVERIFY(out.count('\n') >= kQueues);
    }

    void setupListsFromOneAnswer()
    {
        TCupsPrinterCatalog printers;
        TPrinterSetupDialog dialog(printers);
        TSelectedPrinter printer;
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
            dialog.Execute(printer);
        });
        QCOMPARE(listed, kQueues + 7); // and the fixture's six, and the PDF file
        QCOMPARE(resolution, QString("not reported"));
        // One list, then the one queue shown: its description and capabilities.
        QVERIFY2(asked.count("CUPS-Get-Printers") == 1 && asked.size() <= 6, qPrintable(asked.join(", ")));
    }

    void printingToTheDefaultAsksOnce()
    {
        TSelectedPrinter printer; // no queue named: CUPS's default, "grating"
        TCupsPrinterService service(printer);
        const int before = int(m_cups.Documents().size());
        const QStringList asked = requestsDuring([&] { PrintGrating(service, TLpiChoice::Lpi100, 600, 1); });
        QVERIFY(m_cups.WaitUntilIdle());
        QCOMPARE(int(m_cups.Documents().size()) - before, 1);
        QVERIFY2(!asked.contains("CUPS-Get-Printers"), qPrintable(asked.join(", ")));
        QVERIFY2(asked.count("Create-Job") == 1 && asked.count("Send-Document") == 1 && asked.size() <= 6,
                 qPrintable(asked.join(", ")));
    }
};

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestManyQueues test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_many_queues.moc"
