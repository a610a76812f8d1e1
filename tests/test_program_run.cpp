#include "cups_queue.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

// The program as a person starts it, in a real X server: its window, a
// screenshot of it, and the Exit button.
class TestProgramRun : public QObject
{
    Q_OBJECT

private slots:
    void startsShowsItsWindowAndExits()
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // Settings of its own, so that it starts as the first time and
        // leaves the user's alone.
        QTemporaryDir settings;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", settings.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PROGRAM_PATH), {});
        QVERIFY(program.waitForStarted());

        const QString window = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Create Diffraction Grating$"});
        QVERIFY2(!window.isEmpty(), "no window titled \"Create Diffraction Grating\"");
        const QString id = window.section('\n', 0, 0);
        const QString geometry = xdotool({"getwindowgeometry", id});
        QVERIFY2(geometry.contains("Geometry: 324x113"), qPrintable(geometry));

        // A taskbar matches the window to its desktop entry by its class.
        QFile entry(QStringLiteral(DESKTOP_ENTRY));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString wmClass = QRegularExpression("^StartupWMClass=(.*)$", QRegularExpression::MultilineOption)
                                    .match(QString::fromUtf8(entry.readAll())).captured(1);
        QVERIFY(!wmClass.isEmpty());
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {"-id", id, "WM_CLASS"});
        QVERIFY(xprop.waitForFinished(30000));
        const QString classes = QString::fromLocal8Bit(xprop.readAllStandardOutput());
        QVERIFY2(classes.contains(QStringLiteral(", \"%1\"").arg(wmClass)), qPrintable(classes));

        // Let it paint, then keep a picture for a person to look at.
        QTest::qWait(500);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(id.toULongLong());
        QCOMPARE(shot.size(), QSize(324, 113));
        QDir().mkpath(QStringLiteral(ARTIFACT_DIR));
        QVERIFY(shot.save(QStringLiteral(ARTIFACT_DIR "/main-window.png")));

        // The preview, opened from the keyboard, for a person to look at too.
        // No window manager here: give the window the keyboard, then type
        // as a person would (XTEST), not with synthetic events Qt ignores.
        xdotool({"windowfocus", "--sync", id});
        xdotool({"key", "ctrl+alt+p"});
        const QString preview = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Preview Grating"});
        QVERIFY2(!preview.isEmpty(), "Ctrl+Alt+P opened no preview");
        const QString previewId = preview.section('\n', 0, 0);
        QTest::qWait(500);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(previewId.toULongLong())
                    .save(QStringLiteral(ARTIFACT_DIR "/preview.png")));
        xdotool({"windowfocus", "--sync", previewId});
        xdotool({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(xdotool({"search", "--onlyvisible", "--name", "^Preview Grating"}).isEmpty(), 10000);

        // A double click on Print, through the X server, while the first
        // run goes on: 20 copies print once, not twice.
        CupsQueue cups;
        QVERIFY2(cups.isRunning(), "the private scheduler is not running");
        const int before = int(cups.documents().size());
        xdotool({"windowfocus", "--sync", id});
        xdotool({"mousemove", "--window", id, "280", "55", "click", "--repeat", "3", "1"}); // the copies box
        xdotool({"type", "20"});
        xdotool({"mousemove", "--window", id, "37", "13", "click", "--repeat", "2", "--delay", "30", "1"});
        QTest::qWait(500);
        QVERIFY(cups.waitUntilIdle());
        QCOMPARE(int(cups.documents().size()) - before, 20);

        // One copy ends before the second click of a double click comes:
        // that click is still part of the one gesture.
        QTest::qWait(600);
        xdotool({"mousemove", "--window", id, "280", "55", "click", "--repeat", "3", "1"});
        xdotool({"type", "1"});
        xdotool({"mousemove", "--window", id, "37", "13", "click", "--repeat", "2", "--delay", "120", "1"});
        QTest::qWait(600);
        QVERIFY(cups.waitUntilIdle());
        QCOMPARE(int(cups.documents().size()) - before, 21);

        // Ctrl+P held down for a second and a half, the key repeating: one job.
        xdotool({"keydown", "ctrl+p"});
        QTest::qWait(1500);
        xdotool({"keyup", "ctrl+p"});
        QTest::qWait(600);
        QVERIFY(cups.waitUntilIdle());
        QCOMPARE(int(cups.documents().size()) - before, 22);

        // The Exit button sits at 299, 2, 23 x 22 in the toolbar.
        xdotool({"mousemove", "--window", id, "310", "13", "click", "1"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestProgramRun)
#include "test_program_run.moc"
