#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The command line starts only what it uses: a grating, to a queue or to a
// file, is drawn without a platform plugin and without fonts; only the
// test sheet's text brings them. Judged from outside, by what the dynamic
// loader reports it loaded (LD_DEBUG=files) and what fontconfig reports it
// read (FC_DEBUG=1024, on standard output).
class TestCommandLineStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsOnlyWhatItUses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("drawsText");
        QTest::addRow("grating to a queue") << QStringList{"--print", "--printer", "grating", "--copies", "2"} << false;
        QTest::addRow("grating to a file") << QStringList{"--print", "--output", "OUT"} << false;
        QTest::addRow("the printers listed") << QStringList{"--list-printers"} << false;
        QTest::addRow("test sheet to a file") << QStringList{"--print", "--test-sheet", "--output", "OUT"} << true;
    }
    void startsOnlyWhatItUses()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, drawsText);
        QTemporaryDir dir;
        args.replaceInStrings("OUT", dir.filePath("sheet.pdf"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("LD_DEBUG", "files");
        env.insert("LD_DEBUG_OUTPUT", dir.filePath("loader"));
        env.insert("FC_DEBUG", "1024");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PROGRAM_PATH), args);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        QByteArray loaded;
        for (const QString &name : QDir(dir.path()).entryList({"loader.*"})) {
            QFile log(dir.filePath(name));
            QVERIFY(log.open(QIODevice::ReadOnly));
            loaded += log.readAll();
        }
        QVERIFY2(loaded.contains("libQt6Core.so"), "the loader's report was not read");
        QCOMPARE(loaded.contains("/platforms/"), drawsText);
        QCOMPARE(out.contains("Loading config file"), drawsText);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineStartup)
#include "test_command_line_startup.moc"
