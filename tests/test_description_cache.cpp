#include "cups_queue.h"
#include "printing/cups_printer_info.h"
#include "printing/description_cache.h"
#include "printing/queue_listing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

// A queue's printer description is asked for once per change: kept in the
// cache folder, revalidated on every question, and never used once it has
// changed or gone. Judged by what the scheduler logged it answered and by
// what the program then knows of the queue.
class TestDescriptionCache : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;
    const QString m_queue = QStringLiteral("cache-test");

    QString ppd(const char *name) const { return m_cups.dir() + QLatin1Char('/') + QLatin1String(name) + ".ppd"; }
    // The status of each GET of the queue's description since `from`.
    QStringList fetchesSince(qint64 from) const
    {
        QThread::msleep(100); // the scheduler logs after answering
        QFile log(m_cups.dir() + QStringLiteral("/log/access_log"));
        log.open(QIODevice::ReadOnly);
        log.seek(from);
        QStringList statuses;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.contains("\"GET /printers/" + m_queue.toLatin1() + ".ppd ")) {
                const QList<QByteArray> words = line.split(' ');
                statuses << QString::fromLatin1(words.value(words.size() - 4));
            }
        }
        return statuses;
    }
    qint64 logSize() const { return QFileInfo(m_cups.dir() + QStringLiteral("/log/access_log")).size(); }
    int keptEntries() const
    {
        return QDir(descriptionCacheFolder()).entryList({QStringLiteral("*.modes")}, QDir::Files).size();
    }

    // Every part of what was computed, on every paper, as `fresh` has it.
    static void compareWhole(const CupsQueueInfo &kept, const CupsQueueInfo &fresh)
    {
        for (Paper paper : kPapers) {
            const DeviceModes &a = kept.deviceOn(paper), &b = fresh.deviceOn(paper);
            QCOMPARE(a.described, b.described);
            QCOMPARE(a.paperMissing, b.paperMissing);
            QCOMPARE(int(a.input), int(b.input));
            QCOMPARE(a.modes.size(), b.modes.size());
            for (int i = 0; i < a.modes.size(); ++i) {
                QCOMPARE(a.modes[i].choices, b.modes[i].choices);
                QCOMPARE(a.modes[i].portrait, b.modes[i].portrait);
                QCOMPARE(a.modes[i].landscape, b.modes[i].landscape);
                QCOMPARE(a.modes[i].portraitHeader, b.modes[i].portraitHeader);
                QCOMPARE(a.modes[i].landscapeHeader, b.modes[i].landscapeHeader);
            }
        }
    }
    // Each queue's default resolution as one listing shows it.
    static QMap<QString, int> listedDpis()
    {
        QMap<QString, int> dpis;
        for (const QueueListing::tEntry &entry : listQueuesWithResolutions().queues)
            dpis.insert(entry.queue, entry.resolution.defaultMode.width());
        return dpis;
    }
    int listedDpi() const { return listedDpis().value(m_queue); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
        // The test's own cache folder, never the user's.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
        QVERIFY(descriptionCacheFolder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
        QDir(descriptionCacheFolder()).removeRecursively();
    }

    void keptUntilChanged_data()
    {
        QTest::addColumn<QString>("change");
        // Asked for first in a later second than it was made, so that its
        // time can prove it unchanged; or in the same second, when it cannot.
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QString>("resolution");
        QTest::addRow("unchanged: one not-modified answer") << "none" << true << "304" << "600 (300 600 1200)";
        QTest::addRow("another description") << "ppd" << true << "200" << "300 (300)";
        QTest::addRow("another description in the second it was first read")
            << "ppd" << false << "200" << "300 (300)";
        QTest::addRow("description removed: raw") << "raw" << true << "404" << "none";
        QTest::addRow("queue deleted") << "delete" << true << "" << "gone";
    }
    void keptUntilChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, settled);
        QFETCH(QString, fetched);
        QFETCH(QString, resolution);
        QDir(descriptionCacheFolder()).removeRecursively();
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-E", "-v", "capture:" + m_cups.dir() + "/out", "-P",
                                              ppd("raster-gs")}));
        if (settled) {
            // Into the next whole second of the scheduler's clock.
            QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        }
        const CupsQueueInfo first = CupsPrinterInfo::query(m_queue);
        QCOMPARE(first.resolution.defaultMode, QSize(600, 600));
        QCOMPARE(keptEntries(), settled ? 1 : 0);

        if (change == "ppd")
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-P", ppd("raster-300")}));
        else if (change == "raw")
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-m", "raw"}));
        else if (change == "delete")
            QVERIFY(CupsQueue::admin("lpadmin", {"-x", m_queue}));
        const qint64 from = logSize();
        const CupsQueueInfo again = CupsPrinterInfo::query(m_queue);
        QVERIFY(again.answered);
        QCOMPARE(fetchesSince(from), fetched.isEmpty() ? QStringList() : QStringList{fetched});
        QString shown = !again.exists ? "gone" : again.deviceOn(Paper::Letter).modes.isEmpty() ? "none" : "";
        if (shown.isEmpty()) {
            QStringList supported;
            for (QSize dpi : again.resolution.supported)
                supported << QString::number(dpi.width());
            shown = QStringLiteral("%1 (%2)").arg(again.resolution.defaultMode.width()).arg(supported.join(' '));
        }
        QCOMPARE(shown, resolution);
        // What is kept is what the scheduler has now; a removed one is forgotten.
        // Every part of what was computed comes back as computed.
        if (change == "none")
            compareWhole(again, first);
        if (change == "raw")
            QCOMPARE(keptEntries(), 0);
        if (change != "delete")
            QVERIFY(CupsQueue::admin("lpadmin", {"-x", m_queue}));
    }

    // Entries are written without waiting for the disk: one a crash or a
    // full disk left cut short or with a part never written (zeros) is
    // taken for nothing kept, and the description asked for whole.
    void damagedEntryNeverUsed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addRow("cut short") << "cut";
        QTest::addRow("its last part zeros") << "zeros";
    }
    void damagedEntryNeverUsed()
    {
        QFETCH(QString, damage);
        QDir(descriptionCacheFolder()).removeRecursively();
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-E", "-v", "capture:" + m_cups.dir() + "/out", "-P",
                                              ppd("raster-gs")}));
        QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        const CupsQueueInfo first = CupsPrinterInfo::query(m_queue);
        const QStringList kept = QDir(descriptionCacheFolder()).entryList({QStringLiteral("*.modes")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile entry(descriptionCacheFolder() + QLatin1Char('/') + kept.first());
        QVERIFY(entry.open(QIODevice::ReadWrite));
        const qint64 size = entry.size();
        if (damage == "cut") {
            QVERIFY(entry.resize(size / 2));
        } else {
            QVERIFY(entry.seek(size - 256));
            QCOMPARE(entry.write(QByteArray(256, '\0')), 256);
        }
        entry.close();
        const qint64 from = logSize();
        const CupsQueueInfo again = CupsPrinterInfo::query(m_queue);
        QCOMPARE(fetchesSince(from), QStringList{"200"});
        compareWhole(again, first);
        QVERIFY(CupsQueue::admin("lpadmin", {"-x", m_queue}));
    }

    // A listing computes Letter's modes alone and keeps them as a part: the
    // next listing takes them as they are, a question for the whole never
    // does (it asks for the description whole and keeps the whole in the
    // part's place), and neither takes a part of a description since changed.
    void partKeptByAListing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("fetched"); // by the question after the listing
        QTest::addColumn<int>("dpiAfter");
        QTest::addRow("unchanged: made whole, then not modified") << "none" << "200 304" << 600;
        QTest::addRow("another description: the new one, whole") << "ppd" << "200 304" << 300;
        QTest::addRow("description removed: raw") << "raw" << "404 404" << 0;
    }
    void partKeptByAListing()
    {
        QFETCH(QString, change);
        QFETCH(QString, fetched);
        QFETCH(int, dpiAfter);
        QDir(descriptionCacheFolder()).removeRecursively();
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-E", "-v", "capture:" + m_cups.dir() + "/out", "-P",
                                              ppd("raster-gs")}));
        QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        QCOMPARE(listedDpi(), 600);
        qint64 from = logSize();
        QCOMPARE(listedDpi(), 600);
        QCOMPARE(fetchesSince(from), QStringList()); // the part, as it was kept

        if (change == "ppd")
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-P", ppd("raster-300")}));
        else if (change == "raw")
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-m", "raw"}));
        QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        from = logSize();
        const CupsQueueInfo whole = CupsPrinterInfo::query(m_queue);
        const CupsQueueInfo again = CupsPrinterInfo::query(m_queue);
        QCOMPARE(fetchesSince(from).join(' '), fetched);
        if (change == "raw")
            QVERIFY(whole.deviceOn(Paper::Letter).modes.isEmpty());
        else
            QCOMPARE(whole.resolution.defaultMode.width(), dpiAfter);
        // The whole, every paper, as computed with nothing kept.
        QDir(descriptionCacheFolder()).removeRecursively();
        const CupsQueueInfo fresh = CupsPrinterInfo::query(m_queue);
        compareWhole(whole, fresh);
        compareWhole(again, fresh);
        QVERIFY(!fresh.deviceOn(Paper::A4).modes.isEmpty() || change == "raw");
        QVERIFY(CupsQueue::admin("lpadmin", {"-x", m_queue}));
    }

    // A part kept by a listing is never taken once its description has
    // changed, by the next listing either.
    void partNeverListedStale()
    {
        QDir(descriptionCacheFolder()).removeRecursively();
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-E", "-v", "capture:" + m_cups.dir() + "/out", "-P",
                                              ppd("raster-gs")}));
        QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        QCOMPARE(listedDpi(), 600);
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", m_queue, "-P", ppd("raster-300")}));
        QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        QCOMPARE(listedDpi(), 300);
        QVERIFY(CupsQueue::admin("lpadmin", {"-x", m_queue}));
    }

    // Queues sharing one description are interpreted once per listing; one
    // whose description differs in its default alone (the same length, made
    // in the same second) is interpreted on its own.
    void sharedDescriptionsListedAsTheirOwn()
    {
        QDir(descriptionCacheFolder()).removeRecursively();
        const QString twin = m_queue + QStringLiteral("-twin"), other = m_queue + QStringLiteral("-300");
        for (const QString &queue : {m_queue, twin, other}) {
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", queue, "-E", "-v", "capture:" + m_cups.dir() + "/out", "-P",
                                                  ppd("raster-gs")}));
        }
        QVERIFY(CupsQueue::admin("lpadmin", {"-p", other, "-o", "Resolution=300dpi"}));
        QThread::msleep(1100 - QDateTime::currentDateTimeUtc().time().msec());
        const QMap<QString, int> dpis = listedDpis();
        QCOMPARE(dpis.value(m_queue), 600);
        QCOMPARE(dpis.value(twin), 600);
        QCOMPARE(dpis.value(other), 300);
        for (const QString &queue : {m_queue, twin, other})
            QVERIFY(CupsQueue::admin("lpadmin", {"-x", queue}));
    }
};

QTEST_GUILESS_MAIN(TestDescriptionCache)
#include "test_description_cache.moc"
