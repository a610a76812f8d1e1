#include "cups_queue.h"
#include "printing/cups_printer_info.h"
#include "printing/description_cache.h"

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
        if (change == "none") {
            // Every part of what was computed comes back as computed.
            for (Paper paper : kPapers) {
                const DeviceModes &kept = again.deviceOn(paper), &fresh = first.deviceOn(paper);
                QCOMPARE(kept.described, fresh.described);
                QCOMPARE(kept.paperMissing, fresh.paperMissing);
                QCOMPARE(int(kept.input), int(fresh.input));
                QCOMPARE(kept.modes.size(), fresh.modes.size());
                for (int i = 0; i < kept.modes.size(); ++i) {
                    QCOMPARE(kept.modes[i].choices, fresh.modes[i].choices);
                    QCOMPARE(kept.modes[i].portrait, fresh.modes[i].portrait);
                    QCOMPARE(kept.modes[i].landscape, fresh.modes[i].landscape);
                    QCOMPARE(kept.modes[i].portraitHeader, fresh.modes[i].portraitHeader);
                    QCOMPARE(kept.modes[i].landscapeHeader, fresh.modes[i].landscapeHeader);
                }
            }
        }
        if (change == "raw")
            QCOMPARE(keptEntries(), 0);
        if (change != "delete")
            QVERIFY(CupsQueue::admin("lpadmin", {"-x", m_queue}));
    }
};

QTEST_GUILESS_MAIN(TestDescriptionCache)
#include "test_description_cache.moc"
