#include "printing/printer_catalog.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Answers about queues as a printing service would, each question held
// until the test lets it go: a question asked while another waits.
struct HeldService {
    std::mutex lock;
    std::condition_variable changed;
    QStringList released;
    std::atomic<int> asked{0};

    CupsQueueInfo describe(const QString &queue)
    {
        ++asked;
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return released.contains(queue); });
        CupsQueueInfo info;
        info.answered = info.exists = true;
        info.queue = queue;
        info.description = queue + " described";
        return info;
    }
    void release(const QString &queue)
    {
        std::lock_guard<std::mutex> hold(lock);
        released << queue;
        changed.notify_all();
    }
};

} // namespace

class TestPrinterCatalog : public QObject
{
    Q_OBJECT

private slots:
    // The question about a newly chosen queue is answered even while the
    // one about the old queue is still out, and the answers come in the
    // order asked, whichever the service gives first.
    void newQueueIsNeverDropped()
    {
        auto service = std::make_shared<HeldService>();
        PrinterCatalog catalog([] { return CupsQueueList(); },
                               [service](const QString &queue) { return service->describe(queue); });
        QSignalSpy described(&catalog, &PrinterCatalog::queueDescribed);
        catalog.describeQueue("old");
        catalog.describeQueue("new");
        QTRY_COMPARE(service->asked.load(), 2);
        service->release("new"); // the newer answer first
        QTest::qWait(50);
        QCOMPARE(described.count(), 0); // held until the older one has come
        service->release("old");
        QTRY_COMPARE(described.count(), 2);
        QCOMPARE(described[0][0].toString(), QString("old"));
        QCOMPARE(described[1][0].toString(), QString("new"));
        // The last answer per queue is kept.
        QCOMPARE(catalog.known("new").description, QString("new described"));
        QCOMPARE(catalog.known("old").description, QString("old described"));
        QVERIFY(!catalog.known("other").answered);
    }

    // The same question asked again before its answer came is asked once
    // and answered once; asked after it, it is asked again.
    void repeatedQuestionIsAskedOnce()
    {
        auto service = std::make_shared<HeldService>();
        PrinterCatalog catalog([] { return CupsQueueList(); },
                               [service](const QString &queue) { return service->describe(queue); });
        QSignalSpy described(&catalog, &PrinterCatalog::queueDescribed);
        for (int i = 0; i < 3; ++i)
            catalog.describeQueue("grating");
        QTRY_COMPARE(service->asked.load(), 1);
        service->release("grating");
        QTRY_COMPARE(described.count(), 1);
        QTest::qWait(50);
        QCOMPARE(service->asked.load(), 1);
        catalog.describeQueue("grating");
        QTRY_COMPARE(described.count(), 2);
        QCOMPARE(service->asked.load(), 2);
    }

    // A catalog gone before its answer came leaves its question to finish
    // alone, and nothing is delivered to it.
    void answerAfterTheCatalogIsGoneIsDropped()
    {
        auto service = std::make_shared<HeldService>();
        {
            PrinterCatalog catalog([] { return CupsQueueList(); },
                                   [service](const QString &queue) { return service->describe(queue); });
            catalog.describeQueue("slow");
            QTRY_COMPARE(service->asked.load(), 1);
        }
        service->release("slow");
        QTest::qWait(50);
    }
};

QTEST_GUILESS_MAIN(TestPrinterCatalog)
#include "test_printer_catalog.moc"
