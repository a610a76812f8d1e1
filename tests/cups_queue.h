#pragma once

#include <QString>
#include <QStringList>

// The private scheduler a CTest fixture started for this test, and what its
// capture queue received.
class TCupsQueue
{
public:
    // From PRIVATE_CUPSD_DIR, which the fixture sets.
    TCupsQueue();

    QString Dir() const { return m_dir; }
    bool IsRunning() const;
    // Waits by asking the scheduler until no job is left unfinished.
    bool WaitUntilIdle(int timeoutMs = 120000) const;
    // Captured documents, oldest job first: PDF files, or those of another
    // kind ("ps", "ras", "*" for all).
    QStringList Documents(const QString &kind = QStringLiteral("pdf")) const;
    QString TitleOf(const QString &document) const;
    static int PageCount(const QString &pdf);
    // Runs an administration command (lpadmin, cupsreject, ...) against it.
    static bool Admin(const QString &program, const QStringList &args, QString *output = nullptr);
    bool AddQueue(const QString &name) const;
    // Runs the fixture script: "stop" ends the scheduler.
    bool Script(const QString &command) const;

private:
    QString m_dir;
};
