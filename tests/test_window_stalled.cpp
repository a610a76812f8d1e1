#include "app/application.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "cups_queue.h"
#include "modal_box.h"
#include "printing/cups_connection.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

constexpr int kConnectMs = 500;
constexpr int kRequestMs = 1500;
// The one limit, and what a message may take beyond it to show.
constexpr int kLimitMs = kConnectMs + kRequestMs;
constexpr int kSlackMs = 1500;

// Counts what shows that the window's event loop runs: a timer of its own
// firing, and repaints it asks of the window.
class LoopWatch : public QObject
{
public:
    explicit LoopWatch(QWidget *window)
        : m_window(window)
    {
        window->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++ticks;
            m_window->update();
        });
        m_timer.start(50);
    }
    int ticks = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget *m_window;
    QTimer m_timer;
};

} // namespace

// The private scheduler stopped (SIGSTOP) while the window prints, shows a
// tooltip or sets up the printer: the window keeps running its event loop,
// and the message comes within the one time limit. Once the scheduler
// goes on, no job is left of what was given up.
class TestWindowStalled : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;
    SelectedPrinter m_printer;
    std::unique_ptr<PrinterCatalog> m_printers;
    std::unique_ptr<MainWindow> m_form;
    pid_t m_pid = 0;

    void stall() { QVERIFY(::kill(m_pid, SIGSTOP) == 0); }
    void resume() { ::kill(m_pid, SIGCONT); }
    QToolButton *button(const char *name) { return m_form->findChild<QToolButton *>(name); }
    // No job waits, and what was captured is all there is.
    void nothingLeftBehind(int documentsBefore)
    {
        QVERIFY(m_cups.waitUntilIdle(20000));
        // The cancel of a job given up comes once the scheduler answers.
        QTest::qWait(500);
        QVERIFY(m_cups.waitUntilIdle(20000));
        QCOMPARE(int(m_cups.documents("*").size()), documentsBefore);
    }

    // "grating" paused by its administrator; "broken" stopped by a backend
    // that failed (it cannot write where its device points).
    bool holdJobs(const QString &queue)
    {
        if (queue == "grating")
            return CupsQueue::admin("cupsdisable", {queue});
        // Its device is a folder inside a plain file of the test's own: a
        // path that cannot exist, whatever else the machine has.
        const QString blocker = m_cups.dir() + "/not-a-folder";
        QFile plain(blocker);
        if (!plain.open(QIODevice::WriteOnly))
            return false;
        plain.close();
        if (!CupsQueue::admin("lpadmin", {"-p", queue, "-E", "-v", "capture:" + blocker + "/documents", "-m", "raw",
                                            "-o", "printer-error-policy=stop-printer"}))
            return false;
        QString out;
        CupsQueue::admin("sh", {"-c", "echo x | lp -d " + queue});
        for (int i = 0; i < 200; ++i) {
            CupsQueue::admin("lpstat", {"-p", queue}, &out);
            if (out.contains("disabled"))
                break;
            QTest::qWait(50);
        }
        CupsQueue::admin("cancel", {"-a", queue});
        return out.contains("disabled");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
        QFile pid(m_cups.dir() + "/cupsd.pid");
        QVERIFY(pid.open(QIODevice::ReadOnly));
        m_pid = pid_t(pid.readAll().trimmed().toLongLong());
        CupsConnection::setTimeouts(kConnectMs, kRequestMs);
    }

    void init()
    {
        // Each test starts as the program does the first time.
        openProgramSettings()->clear();
        m_printer = SelectedPrinter();
        m_printer.queue = "grating";
        m_printers = std::make_unique<PrinterCatalog>();
        m_form = std::make_unique<MainWindow>(m_printer, *m_printers);
        m_form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanup()
    {
        resume();
        m_form.reset();
        m_printers.reset();
        QVERIFY(m_cups.waitUntilIdle(20000));
    }

    void printWhileStopped()
    {
        const int before = int(m_cups.documents("*").size());
        stall();
        LoopWatch watch(m_form.get());
        MessageBoxAnswerer boxes;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(button("printBtn"), Qt::LeftButton);
        QVERIFY(m_form->isPrinting());
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts().isEmpty(), kLimitMs + kSlackMs);
        const qint64 waited = clock.elapsed();
        QVERIFY2(boxes.text().startsWith("The printing service (CUPS) did not answer within 2 seconds."),
                 qPrintable(boxes.text()));
        QVERIFY2(waited < kLimitMs + kSlackMs, qPrintable(QString::number(waited)));
        QVERIFY2(watch.ticks >= kLimitMs / 50 / 2 && watch.paints > 0,
                 qPrintable(QString("%1 ticks, %2 paints").arg(watch.ticks).arg(watch.paints)));
        QVERIFY(!m_form->isPrinting());
        resume();
        nothingLeftBehind(before);
    }

    // Stopped between the question and the copy: the job given up is
    // cancelled over a fresh connection once the scheduler goes on. The
    // window's own question about "grating", asked as it showed, may still
    // be under way: the command's question about "raster-300" is the one
    // the person is asked about.
    void copyGivenUpLeavesNoJob()
    {
        m_printer.queue = "raster-300"; // asks about 600 DPI first, so the copy can be caught
        const int before = int(m_cups.documents("*").size());
        MessageBoxAnswerer boxes([this](const QStringList &buttons) {
            if (!buttons.contains("PrintAnywayBtn"))
                return QString();
            stall();
            return QStringLiteral("PrintAnywayBtn");
        });
        QTest::mouseClick(m_form->findChild<QWidget *>("lpi200Rad"), Qt::LeftButton);
        QTest::mouseClick(button("printBtn"), Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(boxes.texts().size() == 2, qPrintable(boxes.texts().join(" / ")), 3 * kLimitMs + kSlackMs);
        QVERIFY2(boxes.texts()[0].startsWith("The printer \"raster-300\" prints at 300 DPI, not at the 600 DPI"),
                 qPrintable(boxes.texts()[0]));
        QVERIFY2(boxes.texts()[1].contains("did not answer within"), qPrintable(boxes.texts()[1]));
        resume();
        nothingLeftBehind(before);
    }

    void hoverWhileStopped()
    {
        auto *dpi = m_form->findChild<QWidget *>("dpiEdit");
        stall();
        LoopWatch watch(m_form.get());
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 3; ++i) {
            QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), dpi->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(dpi, &hover);
        }
        QVERIFY2(dpi->toolTip().startsWith("600 DPI, 100 LPI"), qPrintable(dpi->toolTip()));
        QTRY_VERIFY(watch.ticks >= 3 && watch.paints > 0);
        // Nothing on the window's thread waited for the scheduler.
        QVERIFY2(clock.elapsed() < kLimitMs, qPrintable(QString::number(clock.elapsed())));
    }

    void setupWhileStopped()
    {
        stall();
        QString state;
        QString saidAtOnce;
        int ticks = 0;
        qint64 waited = 0;
        QTimer::singleShot(0, this, [&] {
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
            auto *label = dialog->findChild<QLabel *>("ServiceStateLabel");
            saidAtOnce = label->text();
            QElapsedTimer clock;
            clock.start();
            LoopWatch watch(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(label->text() != saidAtOnce, kLimitMs + kSlackMs);
            waited = clock.elapsed();
            state = label->text();
            ticks = watch.ticks;
            dialog->reject();
        });
        QTest::mouseClick(button("printSetUpBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isEmpty(), kLimitMs + 2 * kSlackMs);
        QVERIFY2(saidAtOnce.startsWith("Asking the printing service"), qPrintable(saidAtOnce));
        QVERIFY2(state.startsWith("The printing service (CUPS) is not running or does not answer"), qPrintable(state));
        QVERIFY2(waited < kLimitMs + kSlackMs, qPrintable(QString::number(waited)));
        QVERIFY(ticks >= kLimitMs / 50 / 2);
    }

    // Exit while a run is stalled: asked, the window hides at once, and the
    // run stops within a second, well inside the limit.
    void exitDuringAStalledRun()
    {
        const int before = int(m_cups.documents("*").size());
        auto *copies = m_form->findChild<QAbstractSpinBox *>("copySpin");
        copies->setFocus();
        copies->selectAll();
        QTest::keyClicks(copies, "20");
        stall();
        QTest::mouseClick(button("printBtn"), Qt::LeftButton);
        QVERIFY(m_form->isPrinting());
        QElapsedTimer clock;
        MessageBoxAnswerer boxes([&](const QStringList &) {
            clock.start();
            return QStringLiteral("StopPrintingBtn");
        });
        QTest::mouseClick(button("exitBtn"), Qt::LeftButton);
        QTRY_VERIFY(clock.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), 200);
        auto *status = m_form->findChild<QLabel *>("StatusLabel");
        if (m_form->isPrinting())
            QCOMPARE(status->accessibleName(), QString("Stopping…"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isPrinting(), 1000);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!m_form->isVisible()); // closed, so the program ends
        QVERIFY2(boxes.text().startsWith("Stop printing after the copy being sent?"), qPrintable(boxes.text()));
        resume();
        nothingLeftBehind(before);
    }

    // Stop while a run is stalled: the status says so at once, and the run
    // is over within a second, whatever the scheduler does.
    void stopDuringAStalledRun()
    {
        const int before = int(m_cups.documents("*").size());
        stall();
        QTest::mouseClick(button("printBtn"), Qt::LeftButton);
        QVERIFY(m_form->isPrinting());
        QElapsedTimer clock;
        MessageBoxAnswerer boxes([&](const QStringList &) {
            clock.start();
            return QStringLiteral("StopPrintingBtn");
        });
        QTest::mouseClick(button("StopBtn"), Qt::LeftButton);
        QTRY_VERIFY(clock.isValid());
        auto *status = m_form->findChild<QLabel *>("StatusLabel");
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isPrinting() || status->accessibleName() == QString("Stopping…"), 200);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isPrinting(), 1000);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_form->isVisible());
        QCOMPARE(boxes.texts().size(), 1); // no failure reported for a run stopped
        resume();
        nothingLeftBehind(before);
    }

    // A queue that holds its jobs is named before anything is sent.
    void heldQueueIsNamed_data()
    {
        QTest::addColumn<QString>("hold"); // the queue made to hold its jobs
        QTest::addColumn<QString>("words");
        QTest::addRow("paused") << "grating" << "The printer \"grating\" is paused: the job will wait until it is resumed.";
        // CUPS marks a queue its failed backend stopped as paused too.
        QTest::addRow("stopped by its backend") << "broken" << "The printer \"broken\" is paused: the job will wait until it is resumed.";
    }

    void heldQueueIsNamed()
    {
        QFETCH(QString, hold);
        QFETCH(QString, words);
        QVERIFY(holdJobs(hold));
        m_printer.queue = hold;
        const int before = int(m_cups.documents("*").size());
        MessageBoxAnswerer boxes; // the default: Cancel
        QTest::mouseClick(button("printBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isPrinting(), kLimitMs + kSlackMs);
        CupsQueue::admin("cupsenable", {hold});
        QCOMPARE(boxes.texts(), QStringList{words});
        nothingLeftBehind(before);
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestWindowStalled test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_stalled.moc"
