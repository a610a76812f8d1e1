#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The program as a script runs it: no display, no X server, no platform
// chosen for it, no printer chosen in the environment.
struct TCommandRun {
    int Status = -1; // -1: it did not end by itself
    QString Out;
    QString Err;
    QByteArray OutBytes;
};

struct TCommandSetup {
    QString Language = QStringLiteral("C");
    // A display that is named but not there, as on a machine whose X server is gone.
    bool BrokenDisplay = false;
    QString OutputFile;  // standard output goes here instead
    QString HomeFolder;  // a HOME without ~/.cups/lpoptions
    QString CupsServer;  // instead of the test's own
    std::function<void()> InChild;
    // Called once the program runs, with its process; returns when it may go on.
    std::function<void(QProcess &)> WhileRunning;
};

inline QProcessEnvironment commandEnvironment(const TCommandSetup &setup)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "LC_ALL", "LC_MESSAGES",
                             "LPDEST", "PRINTER"})
        env.remove(name);
    env.insert("LANG", setup.Language);
    if (setup.BrokenDisplay) {
        env.insert("DISPLAY", ":97");
        env.insert("QT_QPA_PLATFORM", "xcb");
    }
    if (!setup.HomeFolder.isEmpty())
        env.insert("HOME", setup.HomeFolder);
    if (!setup.CupsServer.isEmpty())
        env.insert("CUPS_SERVER", setup.CupsServer);
    return env;
}

inline TCommandRun runCommand(const QStringList &args, const TCommandSetup &setup = {})
{
    QProcess program;
    program.setProcessEnvironment(commandEnvironment(setup));
    if (!setup.OutputFile.isEmpty())
        program.setStandardOutputFile(setup.OutputFile);
    if (setup.InChild)
        program.setChildProcessModifier(setup.InChild);
    program.start(QStringLiteral(PROGRAM_PATH), args);
    TCommandRun result;
    if (!program.waitForStarted(30000))
        return result;
    if (setup.WhileRunning)
        setup.WhileRunning(program);
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return result;
    result.Status = program.exitCode();
    result.OutBytes = program.readAllStandardOutput();
    result.Out = QString::fromLocal8Bit(result.OutBytes);
    result.Err = QString::fromLocal8Bit(program.readAllStandardError());
    return result;
}
