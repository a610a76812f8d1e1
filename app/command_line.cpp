#include "command_line.h"

#include "app/startup.h"

#include "grating/grating_summary.h"
#include "grating/print_error.h"
#include "printing/cups_connection.h"
#include "printing/cups_messages.h"
#include "printing/cups_printer_info.h"
#include "printing/print_job.h"
#include "printing/print_target.h"
#include "printing/queue_listing.h"
#include "printing/selected_printer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <atomic>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

struct CommandWords {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Exit statuses, as lp's.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kSignalled = 128;

// What the window's fields hold at most: the printer resolution five
// digits, the copies box two.
constexpr int kMaxDpi = 99999;
constexpr int kMaxCopies = 99;

const char kProgram[] = "diffraction-grating";

enum class Option { Print, List, Lpi, LinesPerMm, Dpi, Copies, Landscape, Paper, TestSheet, Printer, Output, Anyway, Help, Version };
constexpr int kOptionCount = int(Option::Version) + 1;

struct OptionEntry {
    Option id;
    const char *longForm;
    const char *shortForm; // null where there is none
    const char *value; // the value's name in the help; null for a switch
};

// In the order the help lists them.
const OptionEntry kOptions[] = {
    {Option::Print, "print", nullptr, nullptr},
    {Option::List, "list-printers", nullptr, nullptr},
    {Option::Lpi, "lpi", nullptr, "N"},
    {Option::LinesPerMm, "lines-per-mm", nullptr, "X"},
    {Option::Dpi, "dpi", nullptr, "N"},
    {Option::Copies, "copies", nullptr, "N"},
    {Option::Landscape, "landscape", nullptr, nullptr},
    {Option::Paper, "paper", nullptr, "letter|a4"},
    {Option::TestSheet, "test-sheet", nullptr, nullptr},
    {Option::Printer, "printer", nullptr, "QUEUE"},
    {Option::Output, "output", nullptr, "FILE"},
    {Option::Anyway, "anyway", nullptr, nullptr},
    {Option::Help, "help", "h", nullptr},
    {Option::Version, "version", "v", nullptr},
};

const OptionEntry *findLong(const QString &name)
{
    for (const OptionEntry &entry : kOptions) {
        if (name == QLatin1String(entry.longForm))
            return &entry;
    }
    return nullptr;
}

const OptionEntry *findShort(const QString &name)
{
    // Qt's programs answer -? too.
    if (name == QLatin1String("?"))
        return findLong(QStringLiteral("help"));
    for (const OptionEntry &entry : kOptions) {
        if (entry.shortForm && name == QLatin1String(entry.shortForm))
            return &entry;
    }
    return nullptr;
}

QString longName(Option id)
{
    for (const OptionEntry &entry : kOptions) {
        if (entry.id == id)
            return QStringLiteral("--") + QLatin1String(entry.longForm);
    }
    return {};
}

// What the arguments say, read without a word of output: the words come
// once the translations are loaded, and the application made fits the
// command (only printing draws, and needs Qt's GUI).
struct Arguments {
    enum class Error { None, Unknown, NoValueTaken, ValueMissing, EmptyValue, Twice, Operand };
    Error error = Error::None;
    QString subject;    // the argument in question, as given
    QString suggestion; // the option probably meant, for an unknown one
    bool set[kOptionCount] = {};
    QString values[kOptionCount];

    bool has(Option id) const { return set[int(id)]; }
    QString value(Option id) const { return values[int(id)]; }
};

QString suggestionFor(const QString &word)
{
    QString bare = word;
    while (bare.startsWith(QLatin1Char('-')))
        bare.remove(0, 1);
    bare = bare.section(QLatin1Char('='), 0, 0);
    return findLong(bare) ? QStringLiteral("--") + bare : QString();
}

Arguments readArguments(int argc, char **argv)
{
    Arguments read;
    auto failWith = [&read](Arguments::Error error, const QString &subject) {
        read.error = error;
        read.subject = subject;
    };
    bool operands = false;
    for (int i = 1; i < argc && read.error == Arguments::Error::None; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!operands && arg == QLatin1String("--")) {
            operands = true;
            continue;
        }
        const OptionEntry *entry = nullptr;
        QString name = arg;
        QString value;
        bool inline_ = false;
        if (!operands && arg.startsWith(QLatin1String("--"))) {
            const int equals = arg.indexOf(QLatin1Char('='));
            name = equals < 0 ? arg : arg.left(equals);
            inline_ = equals >= 0;
            value = inline_ ? arg.mid(equals + 1) : QString();
            entry = findLong(name.mid(2));
        } else if (!operands && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            entry = findShort(arg.mid(1));
        } else {
            if (!operands)
                read.suggestion = suggestionFor(arg);
            failWith(Arguments::Error::Operand, arg);
            break;
        }
        if (!entry) {
            read.suggestion = suggestionFor(arg);
            failWith(Arguments::Error::Unknown, name);
            break;
        }
        if (!entry->value && inline_) {
            failWith(Arguments::Error::NoValueTaken, name);
            break;
        }
        if (entry->value && !inline_) {
            if (i + 1 >= argc) {
                failWith(Arguments::Error::ValueMissing, name);
                break;
            }
            value = QString::fromLocal8Bit(argv[++i]);
        }
        if (entry->value && value.isEmpty()) {
            failWith(Arguments::Error::EmptyValue, name);
            break;
        }
        const int slot = int(entry->id);
        // Given again with another value: which one was meant is a guess.
        if (read.set[slot] && read.values[slot] != value) {
            failWith(Arguments::Error::Twice, longName(entry->id));
            break;
        }
        read.set[slot] = true;
        read.values[slot] = value;
    }
    return read;
}

// Decimal digits only, as lp reads numbers: no sign, no space, no hex.
bool readDecimal(const QString &text, int least, int most, int *value)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    int number = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        number = number * 10 + (c.unicode() - '0');
    }
    if (number < least || number > most)
        return false;
    *value = number;
    return true;
}

// Lines per millimetre as a person types them: digits with one decimal
// point or comma, above zero.
bool readMillimetres(const QString &text, double *value)
{
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (number.isEmpty() || number.size() > 12 || number.count(QLatin1Char('.')) > 1)
        return false;
    for (QChar c : number) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    }
    bool ok = false;
    const double read = QLocale::c().toDouble(number, &ok);
    if (!ok || !(read > 0) || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

constexpr double kMillimetresPerInch = 25.4;

// The step of whole dots nearest to `perMillimetre` lines at `dpi`, and a
// whole number of lines per inch whose step, rounded down as the ruling
// plan does, is that step (0 where none is).
struct StepAsked {
    int step = 0;
    int lpi = 0;
};
StepAsked stepForLinesPerMm(double perMillimetre, int dpi)
{
    StepAsked asked;
    const double step = dpi / (perMillimetre * kMillimetresPerInch);
    if (!(step < kMaxDpi))
        return asked;
    asked.step = int(std::lround(step));
    if (asked.step < 1)
        return asked;
    const int lpi = dpi / asked.step;
    if (lpi > 0 && dpi / lpi == asked.step)
        asked.lpi = lpi;
    return asked;
}

// Standard output can fail (a full disk, a closed pipe): the first failure
// is kept, to be told once the command is done.
int g_outputError = 0;

void writeLine(FILE *stream, const QString &text)
{
    // One line, whatever the words: a script reads them a line at a time.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0;
    if (!written && stream == stdout && !g_outputError)
        g_outputError = errno ? errno : EIO;
}

void writeText(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
    if (!written && !g_outputError)
        g_outputError = errno ? errno : EIO;
}

int failed(const QString &message)
{
    writeLine(stderr, message);
    return kFailed;
}

// What was written to standard output reached it, or the command failed.
int outputChecked(int status)
{
    if (std::fflush(stdout) != 0 && !g_outputError)
        g_outputError = errno ? errno : EIO;
    if (!g_outputError)
        return status;
    return failed(CommandWords::tr("Standard output could not be written: %1.")
                      .arg(QString::fromLocal8Bit(std::strerror(g_outputError))));
}

// One line on what is wrong and where to look: the whole help would bury it.
int usageError(const QString &why)
{
    writeLine(stderr, why);
    writeLine(stderr, CommandWords::tr("Try '%1 --help'.").arg(QLatin1String(kProgram)));
    return kUsage;
}

QString argumentError(const Arguments &read)
{
    using Error = Arguments::Error;
    QString why;
    switch (read.error) {
    case Error::Unknown:
        why = CommandWords::tr("Unknown option '%1'.").arg(read.subject);
        break;
    case Error::NoValueTaken:
        why = CommandWords::tr("The option '%1' takes no value.").arg(read.subject);
        break;
    case Error::ValueMissing:
        why = CommandWords::tr("The option '%1' needs a value.").arg(read.subject);
        break;
    case Error::EmptyValue:
        why = CommandWords::tr("The option '%1' needs a value that is not empty.").arg(read.subject);
        break;
    case Error::Twice:
        why = CommandWords::tr("The option '%1' is given twice, with different values.").arg(read.subject);
        break;
    case Error::Operand:
        why = CommandWords::tr("Unexpected argument '%1'.").arg(read.subject);
        break;
    case Error::None:
        break;
    }
    if (!read.suggestion.isEmpty())
        why += QLatin1Char(' ') + CommandWords::tr("Did you mean '%1'?").arg(read.suggestion);
    return why;
}

QString optionHelp(Option id)
{
    switch (id) {
    case Option::Print:
        return CommandWords::tr("Print, as the window's Print button does.");
    case Option::List:
        return CommandWords::tr("List the printers with their resolutions, the default one marked.");
    case Option::Lpi:
        return CommandWords::tr("Lines per inch: 100 (the default), 150, 200 or any whole number whose lines stand "
                                 "at least two printer dots apart.");
    case Option::LinesPerMm:
        return CommandWords::tr("Lines per millimetre instead, such as 11.8: the nearest whole step of printer "
                                 "dots.");
    case Option::Dpi:
        return CommandWords::tr("The printer's resolution in dots per inch (600 unless given).");
    case Option::Copies:
        return CommandWords::tr("Copies, from 1 to 99, each a print job of its own (1 unless given).");
    case Option::Landscape:
        return CommandWords::tr("Landscape paper instead of portrait.");
    case Option::Paper:
        return CommandWords::tr("The paper: letter (the default) or a4.");
    case Option::TestSheet:
        return CommandWords::tr("Print the test sheet: the three gratings side by side, the finer ones the "
                                 "resolution rules below them, and two rulers.");
    case Option::Printer:
        return CommandWords::tr("The printer (a CUPS queue); CUPS's default unless given.");
    case Option::Output:
        return CommandWords::tr("Write a PDF file of exactly that name instead of printing, one page a copy; - "
                                 "writes it to standard output.");
    case Option::Anyway:
        return CommandWords::tr("Print even where the printer says it prints at another resolution.");
    case Option::Help:
        return CommandWords::tr("Show the options and exit.");
    case Option::Version:
        return CommandWords::tr("Show the version and exit.");
    }
    return {};
}

QString helpText()
{
    constexpr int kWidth = 79;
    QList<QPair<QString, QString>> rows;
    int column = 0;
    for (const OptionEntry &entry : kOptions) {
        QString name = QStringLiteral("--") + QLatin1String(entry.longForm);
        if (entry.shortForm)
            name = QStringLiteral("-") + QLatin1String(entry.shortForm) + QStringLiteral(", ") + name;
        if (entry.value)
            name += QLatin1Char(' ') + QLatin1String(entry.value);
        rows.append({name, optionHelp(entry.id)});
        column = std::max(column, int(name.size()));
    }
    column += 4;
    const auto wrap = [](const QString &text, int indent, int first) {
        QString out;
        int at = first;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (at > indent && at + 1 + word.size() > kWidth) {
                out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
                at = indent;
            } else if (at > indent) {
                out += QLatin1Char(' ');
                ++at;
            }
            out += word;
            at += int(word.size());
        }
        return out;
    };
    const QString program = QLatin1String(kProgram);
    QString text = CommandWords::tr("Usage: %1 --print [OPTION]...").arg(program) + QLatin1Char('\n')
        + CommandWords::tr("   or: %1 --list-printers").arg(program) + QLatin1Char('\n')
        + wrap(CommandWords::tr("Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot "
                                 "wide, at 100, 150 or 200 lines per inch. Without options it opens its window."),
               0, 0)
        + QStringLiteral("\n\n") + CommandWords::tr("Options:") + QLatin1Char('\n');
    for (const auto &[name, help] : rows) {
        const QString lead = QStringLiteral("  ") + name.leftJustified(column - 2);
        text += lead + wrap(help, column, column) + QLatin1Char('\n');
    }
    text += QLatin1Char('\n')
        + wrap(CommandWords::tr("Exit status: 0 done, 1 failed, 2 a usage error, 128 + N stopped by signal N "
                                 "(130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP)."),
               0, 0)
        + QLatin1Char('\n');
    return text;
}

// Qt's own remarks (a missing runtime folder, a font substituted) are not
// the command's to report: standard error holds its one line of failure.
QtMessageHandler g_qtHandler = nullptr;

void quietQt(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_qtHandler && (type == QtCriticalMsg || type == QtFatalMsg))
        g_qtHandler(type, context, message);
}

int listPrinters()
{
    const QueueListing listing = listQueuesWithResolutions();
    if (!listing.answered)
        return failed(describeCupsFailure(listing.timedOut ? CupsCause::TimedOut : CupsCause::Unreachable, QString()));
    if (listing.queues.isEmpty()) {
        writeLine(stderr, CommandWords::tr("No printer is installed; --output writes a PDF file instead."));
        return outputChecked(kDone);
    }
    // Only the queue CUPS really prints to without --printer is marked:
    // with no default set, none is.
    for (const QueueListing::tEntry &entry : listing.queues) {
        const QString name = entry.isDefault ? CommandWords::tr("%1 (default)").arg(entry.queue) : entry.queue;
        writeLine(stdout, CommandWords::tr("%1: %2").arg(name, describePrinterResolution(entry.resolution)));
    }
    return outputChecked(kDone);
}

// The signals that end a run are taken by a thread of their own: the run
// stops after the copy being sent, and says how many went. A second one
// ends the program at once, as it would have without this.
std::atomic<int> g_signal{0};

void takeSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    // Before any other thread starts, so that every thread inherits it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0)
                continue;
            int none = 0;
            if (g_signal.compare_exchange_strong(none, signal))
                continue;
            std::signal(signal, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            ::raise(signal);
        }
    }).detach();
}

// The question the window asks once the printer has said what it is,
// answered "no" unless --anyway says yes; a paused printer is told, not
// asked about.
struct Answer {
    LpiChoice lpi;
    bool anyway;
    QString refusal;
    QString printer; // the queue as it answered: the default's name too
    std::atomic<int> done{0};
    Answer(LpiChoice lpi, bool anyway)
        : lpi(lpi), anyway(anyway) {}
    PrintAnswer ask(const PrintQuestion &question)
    {
        if (g_signal)
            return {};
        const int dpi = question.dpi;
        if (question.kind == PrintQuestion::Kind::Waiting) {
            writeLine(stderr, CommandWords::tr("Warning: %1").arg(question.reason));
            return {true, dpi};
        }
        if (anyway)
            return {true, dpi};
        const ResolutionMismatch &mismatch = question.mismatch;
        const QString advice = mismatch.suggested
            ? CommandWords::tr("--dpi %1 prints exactly %2 lines per inch on it; --anyway prints at %3 DPI all "
                                "the same.")
                  .arg(mismatch.suggested)
                  .arg(int(lpi))
                  .arg(dpi)
            : CommandWords::tr("None of its resolutions gives exactly %1 lines per inch; --anyway prints at %2 "
                                "DPI all the same.")
                  .arg(int(lpi))
                  .arg(dpi);
        refusal = QCoreApplication::translate("MainWindow", "The printer \"%1\" prints at %2 DPI, not at the %3 DPI entered.")
                      .arg(question.printer)
                      .arg(mismatch.printerDpi)
                      .arg(dpi)
            + QLatin1Char(' ') + mismatch.lines + QLatin1Char(' ') + advice;
        return {};
    }
    PrintSteering steering()
    {
        PrintSteering steering;
        steering.ask = [this](const PrintQuestion &question) { return ask(question); };
        steering.stopRequested = [] { return g_signal != 0; };
        steering.described = [this](const CupsQueueInfo &info) { printer = info.queue; };
        steering.copyDone = [this](int done) { this->done = done; };
        return steering;
    }
};

} // namespace

bool wantsCommandLine(int argc, char **argv)
{
    // Qt's window options, and whether each takes a value.
    static const struct {
        const char *name;
        bool value;
    } windowOptions[] = {{"platform", true}, {"platformpluginpath", true}, {"platformtheme", true},
                         {"plugin", true},   {"qwindowgeometry", true},    {"geometry", true},
                         {"qwindowtitle", true}, {"title", true},          {"qwindowicon", true},
                         {"icon", true},     {"style", true},              {"stylesheet", true},
                         {"session", true},  {"display", true},            {"name", true},
                         {"reverse", false}, {"widgetcount", false},       {"nograb", false},
                         {"dograb", false},  {"sync", false}};
    for (int i = 1; i < argc; ++i) {
        QByteArray arg(argv[i]);
        if (!arg.startsWith('-') || arg.startsWith("--"))
            return true;
        arg.remove(0, 1);
        bool known = false;
        for (const auto &option : windowOptions) {
            if (arg == option.name) {
                known = true;
                i += option.value ? 1 : 0;
                break;
            }
        }
        if (!known)
            return true;
    }
    return false;
}

namespace {

// The application the command made: a GUI one only for the test sheet.
QCoreApplication *g_app = nullptr;

int runCommand(int argc, char **argv)
{
    g_qtHandler = qInstallMessageHandler(quietQt);
    const Arguments read = readArguments(argc, argv);
    const bool prints = read.error == Arguments::Error::None && read.has(Option::Print)
        && !read.has(Option::Help) && !read.has(Option::Version);

    // Qt sees none of the arguments: they are all the command's, and none
    // may choose a platform. Only text needs a GUI application (its fonts):
    // a grating is rectangles, which Qt's PDF engine draws without one, so
    // only the test sheet starts the offscreen platform and its fonts.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    if (prints) {
        takeSignals();
        // A file over the size limit (ulimit -f) fails its write instead of
        // ending the program without a word.
        std::signal(SIGXFSZ, SIG_IGN);
    }
    // libcups and the libraries it brings load while Qt's application and
    // the translations are made: the first question to CUPS would wait for
    // them otherwise.
    if ((prints && !read.has(Option::Output)) || (read.error == Arguments::Error::None && read.has(Option::List)))
        CupsConnection::loadInBackground();
    if (prints && read.has(Option::TestSheet)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        g_app = new QGuiApplication(qtArgc, qtArgv);
    } else {
        g_app = new QCoreApplication(qtArgc, qtArgv);
    }
    // The same start as the window's.
    nameProgram();
    loadTranslations(*g_app);
    setFailureWords(FailureWords::CommandLine);

    if (read.error != Arguments::Error::None)
        return usageError(argumentError(read));
    if (read.has(Option::Help)) {
        writeText(helpText());
        return outputChecked(kDone);
    }
    if (read.has(Option::Version)) {
        writeLine(stdout, QStringLiteral("%1 %2").arg(QLatin1String(kProgram), QCoreApplication::applicationVersion()));
        return outputChecked(kDone);
    }
    const Option printOptions[] = {Option::Lpi,     Option::LinesPerMm, Option::Dpi,    Option::Copies, Option::Landscape,
                                    Option::Paper,   Option::TestSheet, Option::Printer, Option::Output,
                                    Option::Anyway};
    if (read.has(Option::Print) && read.has(Option::List))
        return usageError(CommandWords::tr("--print and --list-printers do not go together."));
    if (read.has(Option::List)) {
        for (Option option : printOptions) {
            if (read.has(option))
                return usageError(CommandWords::tr("%1 does not go with --list-printers.").arg(longName(option)));
        }
        return listPrinters();
    }
    if (!read.has(Option::Print)) {
        for (Option option : printOptions) {
            if (read.has(option))
                return usageError(CommandWords::tr("%1 goes with --print.").arg(longName(option)));
        }
        return usageError(CommandWords::tr("Give --print or --list-printers."));
    }
    if (read.has(Option::Printer) && read.has(Option::Output))
        return usageError(CommandWords::tr("--printer and --output do not go together."));
    // The test sheet holds all three gratings: a choice among them would be ignored.
    if (read.has(Option::Lpi) && read.has(Option::TestSheet))
        return usageError(CommandWords::tr("--lpi does not go with --test-sheet, which prints all three gratings."));

    if (read.has(Option::LinesPerMm) && read.has(Option::TestSheet))
        return usageError(CommandWords::tr("--lines-per-mm does not go with --test-sheet, which prints all its "
                                            "gratings."));
    if (read.has(Option::Lpi) && read.has(Option::LinesPerMm))
        return usageError(CommandWords::tr("--lpi and --lines-per-mm do not go together."));

    int lines = 100, resolution = 600, count = 1;
    double perMillimetre = 0;
    if (read.has(Option::Lpi) && !readDecimal(read.value(Option::Lpi), 1, kMaxDpi, &lines))
        return usageError(CommandWords::tr("--lpi is a whole number of lines per inch, such as 100, 150 or 200, not "
                                            "\"%1\".")
                              .arg(read.value(Option::Lpi)));
    if (read.has(Option::LinesPerMm) && !readMillimetres(read.value(Option::LinesPerMm), &perMillimetre))
        return usageError(CommandWords::tr("--lines-per-mm is a number of lines per millimetre above 0, such as "
                                            "3.94 or 11.8, not \"%1\".")
                              .arg(read.value(Option::LinesPerMm)));
    if (read.has(Option::Dpi) && !readDecimal(read.value(Option::Dpi), 0, kMaxDpi, &resolution))
        return usageError(CommandWords::tr("--dpi is a whole number from 0 to %1, in decimal digits, not \"%2\".")
                              .arg(kMaxDpi)
                              .arg(read.value(Option::Dpi)));
    if (read.has(Option::Copies) && !readDecimal(read.value(Option::Copies), 1, kMaxCopies, &count))
        return usageError(CommandWords::tr("--copies is a whole number from 1 to %1, in decimal digits, not \"%2\".")
                              .arg(kMaxCopies)
                              .arg(read.value(Option::Copies)));
    const QString paperName = read.has(Option::Paper) ? read.value(Option::Paper).toLower() : QStringLiteral("letter");
    if (paperName != QLatin1String(paperSize(Paper::Letter).keyword) && paperName != QLatin1String(paperSize(Paper::A4).keyword))
        return usageError(CommandWords::tr("--paper is letter or a4, not \"%1\".").arg(read.value(Option::Paper)));

    SelectedPrinter selected;
    selected.orientation = read.has(Option::Landscape) ? Orientation::Landscape : Orientation::Portrait;
    selected.paper = paperName == QLatin1String(paperSize(Paper::A4).keyword) ? Paper::A4 : Paper::Letter;
    selected.sheet = read.has(Option::TestSheet) ? SheetKind::TestSheet : SheetKind::Grating;
    // Lines per millimetre rule on the nearest whole step, which a whole
    // number of lines per inch then asks for.
    QString printedWords;
    if (read.has(Option::LinesPerMm)) {
        const StepAsked asked = stepForLinesPerMm(perMillimetre, resolution);
        if (asked.step < 2)
            return failed(CommandWords::tr("%1 lines per millimetre is too fine for %2 DPI: its lines would stand "
                                            "less than two printer dots apart. The finest grating at %2 DPI is %3 "
                                            "lines per millimetre, every 2 dots.")
                              .arg(read.value(Option::LinesPerMm))
                              .arg(resolution)
                              .arg(QLocale().toString(std::floor(resolution / (2 * kMillimetresPerInch) * 100) / 100, 'f', 2)));
        if (asked.lpi <= 0)
            return failed(CommandWords::tr("%1 lines per millimetre is too coarse to rule on whole steps at %2 DPI; "
                                            "give --lpi instead.")
                              .arg(read.value(Option::LinesPerMm))
                              .arg(resolution));
        lines = asked.lpi;
        const double printed = resolution / (asked.step * kMillimetresPerInch);
        if (std::abs(printed - perMillimetre) >= 0.005)
            printedWords = CommandWords::tr("%1 DPI, %2 lines/mm asked: lines every %3 dots, %4 lines/mm (%5 lines per "
                                             "inch).")
                               .arg(resolution)
                               .arg(read.value(Option::LinesPerMm))
                               .arg(asked.step)
                               .arg(QLocale().toString(printed, 'f', 2))
                               .arg(QLocale().toString(resolution / double(asked.step), 'f',
                                                       resolution % asked.step == 0 ? 0 : 1));
    } else if (selected.sheet == SheetKind::Grating && resolution > 0 && resolution / lines >= 2
               && resolution % lines != 0) {
        // Not a whole step: what prints is not what was asked.
        printedWords = describeGrating(LpiChoice(lines), resolution, selected.orientation, selected.paper);
    }
    // Any whole number of lines per inch, not only the window's three.
    const LpiChoice choice = LpiChoice(lines);

    // Below what the coarsest grating needs, every strip of the test sheet
    // would be left blank: refused as a grating that fine is.
    const int32_t leastForSheet = leastGratingDpi(LpiChoice::Lpi100);
    if (selected.sheet == SheetKind::TestSheet && resolution > 0 && resolution < leastForSheet)
        return failed(CommandWords::tr("A printer resolution of %1 DPI is too low for the test sheet: even its "
                                        "grating of 100 lines per inch needs at least %2 DPI.")
                          .arg(resolution)
                          .arg(leastForSheet));

    if (read.has(Option::Output)) {
        // Exactly the file named: nothing added to its name.
        const QString file = read.value(Option::Output);
        if (file != QLatin1String("-") && (file.endsWith(QLatin1Char('/')) || QFileInfo(file).isDir()))
            return failed(CommandWords::tr("--output names the folder \"%1\"; give the name of a file.").arg(file));
        selected.fileName = file;
    } else if (read.has(Option::Printer)) {
        selected.queue = read.value(Option::Printer);
    }
    // Without either, as lp: the default queue (lpoptions, LPDEST, PRINTER,
    // the scheduler's), looked up by the job itself over its connection,
    // and no guess where none is set.

    const PrintRequest request = selected.request(choice, resolution, count);
    Answer answer(choice, read.has(Option::Anyway));
    answer.printer = selected.queue;
    QString failure;
    try {
        runPrintJob(request, *makePrintTarget(request, DefaultQueue::SetOnly), answer.steering());
    } catch (const NoDefaultQueue &) {
        failure = CommandWords::tr("No default printer is set: name one with --printer "
                                   "(diffraction-grating --list-printers lists them).");
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    if (!failure.isEmpty())
        return failed(failure);
    if (!answer.refusal.isEmpty())
        return failed(answer.refusal);
    if (!printedWords.isEmpty())
        writeLine(stderr, printedWords);
    if (const int signal = g_signal) {
        if (selected.printsToFile() && answer.done < count)
            writeLine(stderr, CommandWords::tr("Stopped: the PDF file \"%1\" was not written.").arg(selected.fileName));
        else if (selected.printsToFile())
            writeLine(stderr, CommandWords::tr("Stopped: the PDF file \"%1\" was written whole.").arg(selected.fileName));
        else
            writeLine(stderr, CommandWords::tr("Stopped: %n of %1 copies went to \"%2\".", nullptr, answer.done)
                                  .arg(count)
                                  .arg(answer.printer));
        return kSignalled + signal;
    }
    return kDone;
}

} // namespace

void runCommandLine(int argc, char **argv)
{
    const int status = runCommand(argc, argv);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' build looks for leaks on the way out: what the
    // command holds is given back first, the GUI application (its fonts in
    // use) before Qt's own globals go.
    if (qobject_cast<QGuiApplication *>(g_app))
        delete g_app;
    std::exit(status);
#else
    // Everything the command made is the process's, which the system takes
    // back whole at its end: nothing is torn down on the way out, neither
    // Qt's globals nor the libraries' (libcups and its TLS, Kerberos and
    // Avahi). Every file and line was finished before.
    std::fflush(nullptr);
    _exit(status);
#endif
}