#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The program as a script runs it: no display, no X server, no platform
// chosen for it, no printer chosen in the environment.
struct CommandRun {
    int status = -1; // -1: it did not end by itself
    QString out;
    QString err;
    QByteArray outBytes;
};

struct CommandSetup {
    QString language = QStringLiteral("C");
    // A display that is named but not there, as on a machine whose X server is gone.
    bool brokenDisplay = false;
    QString outputFile;  // standard output goes here instead
    QString homeFolder;  // a HOME without ~/.cups/lpoptions
    QString cupsServer;  // instead of the test's own
    std::function<void()> inChild;
    // Called once the program runs, with its process; returns when it may go on.
    std::function<void(QProcess &)> whileRunning;
};

inline QProcessEnvironment commandEnvironment(const CommandSetup &setup)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "LC_ALL", "LC_MESSAGES",
                             "LPDEST", "PRINTER"})
        env.remove(name);
    env.insert("LANG", setup.language);
    if (setup.brokenDisplay) {
        env.insert("DISPLAY", ":97");
        env.insert("QT_QPA_PLATFORM", "xcb");
    }
    if (!setup.homeFolder.isEmpty())
        env.insert("HOME", setup.homeFolder);
    if (!setup.cupsServer.isEmpty())
        env.insert("CUPS_SERVER", setup.cupsServer);
    return env;
}

inline CommandRun runCommand(const QStringList &args, const CommandSetup &setup = {})
{
    QProcess program;
    program.setProcessEnvironment(commandEnvironment(setup));
    if (!setup.outputFile.isEmpty())
        program.setStandardOutputFile(setup.outputFile);
    if (setup.inChild)
        program.setChildProcessModifier(setup.inChild);
    program.start(QStringLiteral(PROGRAM_PATH), args);
    CommandRun result;
    if (!program.waitForStarted(30000))
        return result;
    if (setup.whileRunning)
        setup.whileRunning(program);
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = program.exitCode();
    result.outBytes = program.readAllStandardOutput();
    result.out = QString::fromLocal8Bit(result.outBytes);
    result.err = QString::fromLocal8Bit(program.readAllStandardError());
    return result;
}
