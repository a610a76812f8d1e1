/*
 * Drives a print scheduler through the CUPS command line tools and libcups, and reads back the
 * files its capture queue leaves on disk. The folder in m_dir ties the parts together: addQueue
 * points new queues at its out subfolder, documents lists what arrived there, and script hands the
 * folder to the fixture. Jobs finish in the background, so a caller that needs complete output
 * calls waitUntilIdle before documents.
 */
#include "cups_queue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>

CupsQueue::CupsQueue()
    : m_dir(qEnvironmentVariable("PRIVATE_CUPSD_DIR"))
{
}

bool CupsQueue::isRunning() const
{
    // lpstat -r succeeds either way; only its words tell.
    QString answer;
    // The folder is tested first, so without PRIVATE_CUPSD_DIR no lpstat runs and another
    // scheduler on the machine is not taken for this one.
    return !m_dir.isEmpty() && admin(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer)
        && answer.trimmed() == QLatin1String("scheduler is running");
}

bool CupsQueue::waitUntilIdle(int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        cups_job_t *jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        // An empty list means idle only if the request itself succeeded; after a failure the
        // scheduler is asked again until the time is up.
        if (active == 0 && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return true;
        QThread::msleep(20);
    }
    return false;
}

QStringList CupsQueue::documents(const QString &kind) const
{
    QDir out(m_dir + QStringLiteral("/out"));
    QStringList names = out.entryList({QStringLiteral("job-*.") + kind}, QDir::Files);
    // With kind "*" the pattern also matches the title files kept beside the documents.
    names.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".title")); });
    // "job-12.pdf" gives 12. Sorted as text, job-10 would come before job-9.
    auto jobNumber = [](const QString &name) { return name.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt(); };
    std::sort(names.begin(), names.end(),
              [&](const QString &a, const QString &b) { return jobNumber(a) < jobNumber(b); });
    QStringList paths;
    for (const QString &name : names)
        paths << out.filePath(name);
    return paths;
}

QString CupsQueue::titleOf(const QString &document) const
{
    QFile title(QString(document).replace(QStringLiteral(".pdf"), QStringLiteral(".title")));
    if (!title.open(QIODevice::ReadOnly))
        return QStringLiteral("<no title file>");
    return QString::fromUtf8(title.readAll());
}

int CupsQueue::pageCount(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(QString::fromLocal8Bit(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool CupsQueue::admin(const QString &program, const QStringList &args, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return ok;
}

bool CupsQueue::addQueue(const QString &name) const
{
    // -E has to follow -p: there it enables the queue and lets it accept jobs, while before it -E
    // asks for encryption.
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                             QStringLiteral("capture:") + m_dir + QStringLiteral("/out"),
                                             QStringLiteral("-m"), QStringLiteral("raw")});
}

bool CupsQueue::script(const QString &command) const
{
    return admin(QStringLiteral(PRIVATE_CUPSD_SCRIPT), {command, m_dir});
}
