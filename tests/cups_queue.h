#pragma once

#include <QString>
#include <QStringList>

// The private scheduler a CTest fixture started for this test, and what its
// capture queue received.
class CupsQueue
{
public:
    // From PRIVATE_CUPSD_DIR, which the fixture sets.
    CupsQueue();

    QString dir() const { return m_dir; }
    bool isRunning() const;
    // Waits by asking the scheduler until no job is left unfinished.
    bool waitUntilIdle(int timeoutMs = 120000) const;
    // Captured documents, oldest job first: PDF files, or those of another
    // kind ("ps", "ras", "*" for all).
    QStringList documents(const QString &kind = QStringLiteral("pdf")) const;
    QString titleOf(const QString &document) const;
    static int pageCount(const QString &pdf);
    // Runs an administration command (lpadmin, cupsreject, ...) against it.
    static bool admin(const QString &program, const QStringList &args, QString *output = nullptr);
    bool addQueue(const QString &name) const;
    // Runs the fixture script: "stop" ends the scheduler.
    bool script(const QString &command) const;

private:
    QString m_dir;
};
