/*
 * Runs the program as a user would and checks its exit status and the exact words on its two
 * output streams. Status 2 stands for a command line that is wrong in itself, status 1 for a
 * correct one that could not be carried out, and 0 for success. Failures are provoked with real
 * means: a full device, a size limit on files, and a socket whose owner hangs up. `HangUp` plays
 * that owner on a thread of its own while the program runs against it.
 */
#include "command_run.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Something in front of a printing service that is gone, as a forwarder or
// a tunnel is: it takes every connection on a unix socket and closes it
// without a word.
class HangUp
{
public:
    // A failure leaves the object built but not listening, so the caller has to ask `listening()`
    // before relying on it. The destructor copes with both states.
    explicit HangUp(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path has to fit `sun_path`, 108 bytes on Linux: `qstrncpy` cuts a longer one, and
        // the socket would then be bound under another name.
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_socket, 16) != 0)
            return;
        // From `listen` on, the kernel queues connections by itself, so a client may connect
        // before the thread reaches its first `accept`.
        m_listening = true;
        m_thread = std::thread([this] {
            while (!m_stop) {
                // The wait ends after 50 ms so that the loop looks at `m_stop` again. A bare
                // `accept` would block with no client in sight, and the destructor's join would
                // never return.
                pollfd waiting{m_socket, POLLIN, 0};
                if (::poll(&waiting, 1, 50) > 0) {
                    const int connection = ::accept(m_socket, nullptr, nullptr);
                    if (connection >= 0) {
                        // Counted before the close, so a client that has seen its connection end
                        // is already in the number.
                        ++m_accepted;
                        ::close(connection);
                    }
                }
            }
        });
    }
    // The order matters: stop, join, then close. Closing first would leave the thread polling a
    // descriptor that is gone or already belongs to something else.
    ~HangUp()
    {
        m_stop = true;
        // There is no thread to join if the constructor gave up early. One that did start must be
        // joined, since destroying a running `std::thread` ends the program.
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }
    bool listening() const { return m_listening; }
    int accepted() const { return m_accepted; }

private:
    int m_socket = -1;
    bool m_listening = false;
    // Atomic, as is the counter below, because the test's thread and the accepting thread both use
    // them at the same time. `m_listening` needs no such care: it is set before the thread starts
    // and the thread never reads it.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

} // namespace

// The command line as lp's users know it, with no printing service at
// all (CUPS_SERVER names a socket nobody listens on): what it refuses, and
// what it writes where.
class TestCommandLineUsage : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        // Only the first line of the message, without its newline; the test adds the hint that
        // follows.
        QTest::addColumn<QString>("why");
        // The refused value is put in place of %1 exactly as typed, so leading zeros, signs and
        // spaces have to come back unchanged in the message.
        const QString copies = "--copies is a whole number from 1 to 99, in decimal digits, not \"%1\".";
        const QString dpi = "--dpi is a whole number from 0 to 99999, in decimal digits, not \"%1\".";
        QTest::addRow("mistyped option") << QStringList{"--prnt"} << "Unknown option '--prnt'.";
        // The word after a single dash is taken whole, not as a string of one-letter options.
        QTest::addRow("single dash") << QStringList{"-print"} << "Unknown option '-print'. Did you mean '--print'?";
        QTest::addRow("no dash") << QStringList{"print"} << "Unexpected argument 'print'. Did you mean '--print'?";
        QTest::addRow("unknown option after print") << QStringList{"--print", "--colour"} << "Unknown option '--colour'.";
        QTest::addRow("an argument") << QStringList{"--print", "grating"} << "Unexpected argument 'grating'.";
        // After `--` everything is a plain argument, even a word that is otherwise an option, so
        // the complaint is about an argument and not about a missing value.
        QTest::addRow("an argument after --") << QStringList{"--print", "--", "--copies"}
                                              << "Unexpected argument '--copies'.";
        QTest::addRow("no copies") << QStringList{"--print", "--copies", "0"} << copies.arg("0");
        QTest::addRow("negative copies") << QStringList{"--print", "--copies", "-1"} << copies.arg("-1");
        QTest::addRow("zero copies twice") << QStringList{"--print", "--copies=00"} << copies.arg("00");
        QTest::addRow("too many copies") << QStringList{"--print", "--copies", "100"} << copies.arg("100");
        // Read as hexadecimal, $F would be 15 and within 1 to 99, so only its form can be the
        // ground for refusing it. In the same way 0x258 and x258 below would be 600, a usual
        // resolution.
        QTest::addRow("copies in Pascal hex") << QStringList{"--print", "--copies", "$F"} << copies.arg("$F");
        QTest::addRow("copies not a number") << QStringList{"--print", "--copies", "two"} << copies.arg("two");
        QTest::addRow("dpi in C hex") << QStringList{"--print", "--dpi", "0x258"} << dpi.arg("0x258");
        QTest::addRow("dpi in x hex") << QStringList{"--print", "--dpi", "x258"} << dpi.arg("x258");
        QTest::addRow("dpi with a leading space") << QStringList{"--print", "--dpi", " 600"} << dpi.arg(" 600");
        QTest::addRow("dpi with a trailing space") << QStringList{"--print", "--dpi", "600 "} << dpi.arg("600 ");
        QTest::addRow("dpi with a sign") << QStringList{"--print", "--dpi", "+600"} << dpi.arg("+600");
        QTest::addRow("a resolution the field cannot hold") << QStringList{"--print", "--dpi", "123456"}
                                                            << dpi.arg("123456");
        QTest::addRow("lpi not a whole number") << QStringList{"--print", "--lpi", "120.5"}
                                                << "--lpi is a whole number of lines per inch, such as 100, 150 or 200, "
                                                   "not \"120.5\".";
        QTest::addRow("no such paper") << QStringList{"--print", "--paper", "legal"}
                                       << "--paper is letter or a4, not \"legal\".";
        QTest::addRow("empty printer") << QStringList{"--print", "--printer", ""}
                                       << "The option '--printer' needs a value that is not empty.";
        // An empty value and a missing one are told apart: here the equals sign gives a value of
        // no length, while `--dpi` at the end of the line gives none.
        QTest::addRow("empty output") << QStringList{"--print", "--output="}
                                      << "The option '--output' needs a value that is not empty.";
        QTest::addRow("value missing") << QStringList{"--print", "--dpi"} << "The option '--dpi' needs a value.";
        QTest::addRow("a switch with a value") << QStringList{"--print=yes"} << "The option '--print' takes no value.";
        QTest::addRow("two different copies") << QStringList{"--print", "--copies", "2", "--copies", "3"}
                                              << "The option '--copies' is given twice, with different values.";
        QTest::addRow("printer and file") << QStringList{"--print", "--printer", "grating", "--output", "x.pdf"}
                                          << "--printer and --output do not go together.";
        QTest::addRow("lpi on a test sheet") << QStringList{"--print", "--test-sheet", "--lpi", "100"}
                                             << "--lpi does not go with --test-sheet, which prints all three gratings.";
        // The message names `--print` first although the row gives it second, so its wording does
        // not depend on the order typed.
        QTest::addRow("print and list") << QStringList{"--list-printers", "--print"}
                                        << "--print and --list-printers do not go together.";
        QTest::addRow("print options without print") << QStringList{"--lpi", "150"} << "--lpi goes with --print.";
        QTest::addRow("listing takes no print options") << QStringList{"--list-printers", "--copies", "2"}
                                                        << "--copies does not go with --list-printers.";
    }

    // One line on what is wrong, one on where to look; the same with a
    // display that cannot be opened, since nothing needs one.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, why);
        for (const bool brokenDisplay : {false, true}) {
            CommandSetup setup;
            setup.brokenDisplay = brokenDisplay;
            const CommandRun result = runCommand(args, setup);
            QCOMPARE(result.status, 2);
            // The whole error output is compared, not just its start, so a stray warning about the
            // broken display would fail the row as well.
            QCOMPARE(result.err, why + "\nTry 'diffraction-grating --help'.\n");
            QCOMPARE(result.out, QString());
        }
    }

    void standardOutputThatFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addRow("help") << QStringList{"--help"};
        QTest::addRow("version") << QStringList{"--version"};
        QTest::addRow("a PDF file to standard output") << QStringList{"--print", "--output", "-"};
    }

    void standardOutputThatFails()
    {
        QFETCH(QStringList, args);
        CommandSetup setup;
        // On Linux every write to /dev/full fails with "no space left", which stands in for a full
        // disk without having to fill one.
        setup.outputFile = "/dev/full";
        const CommandRun result = runCommand(args, setup);
        QCOMPARE(result.status, 1);
        // One newline means one message: the failure must not be reported a second time when
        // buffers are flushed at exit.
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.contains("No space left on device"), qPrintable(result.err));
    }

    void helpAndVersion()
    {
        CommandRun result = runCommand({"-h"});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.startsWith("Usage: diffraction-grating --print [OPTION]...\n"), qPrintable(result.out));
        QCOMPARE(result.err, QString());
        // Fits a terminal of 80 columns.
        for (const QString &line : result.out.split('\n'))
            QVERIFY2(line.size() < 80, qPrintable(line));
        result = runCommand({"-v"});
        QCOMPARE(result.status, 0);
        // The version is a string literal supplied by the build and joined to its neighbours by
        // the compiler, so the macro has to expand to quoted text.
        QCOMPARE(result.out, QString("diffraction-grating " PROGRAM_VERSION "\n"));
    }

    void forwarderThatHangsUp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addRow("default printer") << QStringList{"--print"};
        QTest::addRow("named printer") << QStringList{"--print", "--printer", "grating"};
        QTest::addRow("listing") << QStringList{"--list-printers"};
    }

    // A connection closed without an answer says nothing about printers:
    // the printing service cannot be reached.
    void forwarderThatHangsUp()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // Declared after the folder and so destroyed before it: the thread is gone and the socket
        // closed by the time the folder is removed.
        HangUp forwarder(dir.filePath("cups.sock"));
        QVERIFY(forwarder.listening());
        CommandSetup setup;
        // CUPS takes a server name that begins with a slash as the path of a unix socket, which an
        // absolute temporary path satisfies.
        setup.cupsServer = dir.filePath("cups.sock");
        const CommandRun result = runCommand(args, setup);
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QString("The printing service (CUPS) cannot be reached. Check that it is running, then "
                                     "print again.\n"));
        // Proves that the program did get through to the forwarder; the same message could
        // otherwise come from a connection that was never made.
        QVERIFY(forwarder.accepted() > 0);
    }

    // Exactly the path given: standard output for "-", a device as it is,
    // never a name with ".pdf" added or a folder's hidden file.
    void outputIsThePathGiven()
    {
        QTemporaryDir dir;
        CommandRun result = runCommand({"--print", "--copies", "2", "--output", "-"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        // The raw bytes are used because a PDF holds binary data that would not survive being
        // decoded as text. The start and the end are both checked, so nothing else may be mixed
        // into standard output around the document.
        QVERIFY(result.outBytes.startsWith("%PDF-"));
        QVERIFY(result.outBytes.endsWith("%%EOF\n"));
        QFile copy(dir.filePath("from-output"));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(result.outBytes) == result.outBytes.size());
        copy.close();
        // `pdfinfo` has to parse the file. `execute` returns a negative number if the tool cannot
        // be started, so a machine without it fails here too.
        QCOMPARE(QProcess::execute("pdfinfo", {copy.fileName()}) == 0, true);

        result = runCommand({"--print", "--output", "/dev/full"});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QString("The PDF document could not be written to /dev/full (No space left on device).\n"));
        struct stat device {};
        // Still a character device: a program that wrote a temporary file and renamed it over the
        // path could have replaced the device with a plain file.
        QVERIFY(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));

        const QString folder = dir.path() + "/";
        result = runCommand({"--print", "--output", folder});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QString("--output names the folder \"%1\"; give the name of a file.\n").arg(folder));
        // Hidden files are listed too, as a name made of ".pdf" alone would not show otherwise.
        // The one file allowed is the copy written above.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"from-output"});
    }

    // A size limit (ulimit -f) fails the write instead of ending the
    // program without a word, and leaves no file behind.
    void sizeLimitIsAMessage()
    {
        QTemporaryDir dir;
        CommandSetup setup;
        // The limit holds for a process and whatever it starts, so it is set on the child's side;
        // in the test itself it would cap the test's own files as well.
        setup.inChild = [] {
            // Soft and hard limit, both in bytes. Going past it raises SIGXFSZ, which ends a
            // process by default; once that signal is ignored or handled, the write fails with an
            // error that can be reported.
            struct rlimit limit {8192, 8192};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        };
        const QString file = dir.filePath("gratings.pdf");
        const CommandRun result = runCommand({"--print", "--copies", "40", "--output", file}, setup);
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err.count('\n'), 1);
        // Compared only up to the bracket, which leaves open how the size is written.
        QVERIFY2(result.err.startsWith(QString("The PDF file \"%1\" could not be written: it would be larger than the "
                                               "size limit for files (")
                                           .arg(file)),
                 qPrintable(result.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCommandLineUsage)
#include "test_command_line_usage.moc"
