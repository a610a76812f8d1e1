#include "command_line.h"

#include "app/startup.h"

#include "grating/grating_summary.h"
#include "grating/print_error.h"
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

namespace {

struct TCommandWords {
    Q_DECLARE_TR_FUNCTIONS(TCommandLine)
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

enum class TOption { Print, List, Lpi, LinesPerMm, Dpi, Copies, Landscape, Paper, TestSheet, Printer, Output, Anyway, Help, Version };
constexpr int kOptionCount = int(TOption::Version) + 1;

struct TOptionSpec {
    TOption Id;
    const char *Long;
    const char *Short; // null where there is none
    const char *Value; // the value's name in the help; null for a switch
};

// In the order the help lists them.
const TOptionSpec kOptions[] = {
    {TOption::Print, "print", nullptr, nullptr},
    {TOption::List, "list-printers", nullptr, nullptr},
    {TOption::Lpi, "lpi", nullptr, "N"},
    {TOption::LinesPerMm, "lines-per-mm", nullptr, "X"},
    {TOption::Dpi, "dpi", nullptr, "N"},
    {TOption::Copies, "copies", nullptr, "N"},
    {TOption::Landscape, "landscape", nullptr, nullptr},
    {TOption::Paper, "paper", nullptr, "letter|a4"},
    {TOption::TestSheet, "test-sheet", nullptr, nullptr},
    {TOption::Printer, "printer", nullptr, "QUEUE"},
    {TOption::Output, "output", nullptr, "FILE"},
    {TOption::Anyway, "anyway", nullptr, nullptr},
    {TOption::Help, "help", "h", nullptr},
    {TOption::Version, "version", "v", nullptr},
};

const TOptionSpec *findLong(const QString &name)
{
    for (const TOptionSpec &spec : kOptions) {
        if (name == QLatin1String(spec.Long))
            return &spec;
    }
    return nullptr;
}

const TOptionSpec *findShort(const QString &name)
{
    // Qt's programs answer -? too.
    if (name == QLatin1String("?"))
        return findLong(QStringLiteral("help"));
    for (const TOptionSpec &spec : kOptions) {
        if (spec.Short && name == QLatin1String(spec.Short))
            return &spec;
    }
    return nullptr;
}

QString longName(TOption id)
{
    for (const TOptionSpec &spec : kOptions) {
        if (spec.Id == id)
            return QStringLiteral("--") + QLatin1String(spec.Long);
    }
    return {};
}

// What the arguments say, read without a word of output: the words come
// once the translations are loaded, and the application made fits the
// command (only printing draws, and needs Qt's GUI).
struct TArguments {
    enum class TError { None, Unknown, NoValueTaken, ValueMissing, EmptyValue, Twice, Operand };
    TError Error = TError::None;
    QString Subject;    // the argument in question, as given
    QString Suggestion; // the option probably meant, for an unknown one
    bool Set[kOptionCount] = {};
    QString Values[kOptionCount];

    bool Has(TOption id) const { return Set[int(id)]; }
    QString Value(TOption id) const { return Values[int(id)]; }
};

QString suggestionFor(const QString &word)
{
    QString bare = word;
    while (bare.startsWith(QLatin1Char('-')))
        bare.remove(0, 1);
    bare = bare.section(QLatin1Char('='), 0, 0);
    return findLong(bare) ? QStringLiteral("--") + bare : QString();
}

TArguments readArguments(int argc, char **argv)
{
    TArguments read;
    auto failWith = [&read](TArguments::TError error, const QString &subject) {
        read.Error = error;
        read.Subject = subject;
    };
    bool operands = false;
    for (int i = 1; i < argc && read.Error == TArguments::TError::None; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!operands && arg == QLatin1String("--")) {
            operands = true;
            continue;
        }
        const TOptionSpec *spec = nullptr;
        QString name = arg;
        QString value;
        bool inline_ = false;
        if (!operands && arg.startsWith(QLatin1String("--"))) {
            const int equals = arg.indexOf(QLatin1Char('='));
            name = equals < 0 ? arg : arg.left(equals);
            inline_ = equals >= 0;
            value = inline_ ? arg.mid(equals + 1) : QString();
            spec = findLong(name.mid(2));
        } else if (!operands && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            spec = findShort(arg.mid(1));
        } else {
            if (!operands)
                read.Suggestion = suggestionFor(arg);
            failWith(TArguments::TError::Operand, arg);
            break;
        }
        if (!spec) {
            read.Suggestion = suggestionFor(arg);
            failWith(TArguments::TError::Unknown, name);
            break;
        }
        if (!spec->Value && inline_) {
            failWith(TArguments::TError::NoValueTaken, name);
            break;
        }
        if (spec->Value && !inline_) {
            if (i + 1 >= argc) {
                failWith(TArguments::TError::ValueMissing, name);
                break;
            }
            value = QString::fromLocal8Bit(argv[++i]);
        }
        if (spec->Value && value.isEmpty()) {
            failWith(TArguments::TError::EmptyValue, name);
            break;
        }
        const int slot = int(spec->Id);
        // Given again with another value: which one was meant is a guess.
        if (read.Set[slot] && read.Values[slot] != value) {
            failWith(TArguments::TError::Twice, longName(spec->Id));
            break;
        }
        read.Set[slot] = true;
        read.Values[slot] = value;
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
struct TStepAsked {
    int Step = 0;
    int Lpi = 0;
};
TStepAsked stepForLinesPerMm(double perMillimetre, int dpi)
{
    TStepAsked asked;
    const double step = dpi / (perMillimetre * kMillimetresPerInch);
    if (!(step < kMaxDpi))
        return asked;
    asked.Step = int(std::lround(step));
    if (asked.Step < 1)
        return asked;
    const int lpi = dpi / asked.Step;
    if (lpi > 0 && dpi / lpi == asked.Step)
        asked.Lpi = lpi;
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
    return failed(TCommandWords::tr("Standard output could not be written: %1.")
                      .arg(QString::fromLocal8Bit(std::strerror(g_outputError))));
}

// One line on what is wrong and where to look: the whole help would bury it.
int usageError(const QString &why)
{
    writeLine(stderr, why);
    writeLine(stderr, TCommandWords::tr("Try '%1 --help'.").arg(QLatin1String(kProgram)));
    return kUsage;
}

QString argumentError(const TArguments &read)
{
    using TError = TArguments::TError;
    QString why;
    switch (read.Error) {
    case TError::Unknown:
        why = TCommandWords::tr("Unknown option '%1'.").arg(read.Subject);
        break;
    case TError::NoValueTaken:
        why = TCommandWords::tr("The option '%1' takes no value.").arg(read.Subject);
        break;
    case TError::ValueMissing:
        why = TCommandWords::tr("The option '%1' needs a value.").arg(read.Subject);
        break;
    case TError::EmptyValue:
        why = TCommandWords::tr("The option '%1' needs a value that is not empty.").arg(read.Subject);
        break;
    case TError::Twice:
        why = TCommandWords::tr("The option '%1' is given twice, with different values.").arg(read.Subject);
        break;
    case TError::Operand:
        why = TCommandWords::tr("Unexpected argument '%1'.").arg(read.Subject);
        break;
    case TError::None:
        break;
    }
    if (!read.Suggestion.isEmpty())
        why += QLatin1Char(' ') + TCommandWords::tr("Did you mean '%1'?").arg(read.Suggestion);
    return why;
}

QString optionHelp(TOption id)
{
    switch (id) {
    case TOption::Print:
        return TCommandWords::tr("Print, as the window's Print button does.");
    case TOption::List:
        return TCommandWords::tr("List the printers with their resolutions, the default one marked.");
    case TOption::Lpi:
        return TCommandWords::tr("Lines per inch: 100 (the default), 150, 200 or any whole number whose lines stand "
                                 "at least two printer dots apart.");
    case TOption::LinesPerMm:
        return TCommandWords::tr("Lines per millimetre instead, such as 11.8: the nearest whole step of printer "
                                 "dots.");
    case TOption::Dpi:
        return TCommandWords::tr("The printer's resolution in dots per inch (600 unless given).");
    case TOption::Copies:
        return TCommandWords::tr("Copies, from 1 to 99, each a print job of its own (1 unless given).");
    case TOption::Landscape:
        return TCommandWords::tr("Landscape paper instead of portrait.");
    case TOption::Paper:
        return TCommandWords::tr("The paper: letter (the default) or a4.");
    case TOption::TestSheet:
        return TCommandWords::tr("Print the test sheet: the three gratings side by side, the finer ones the "
                                 "resolution rules below them, and two rulers.");
    case TOption::Printer:
        return TCommandWords::tr("The printer (a CUPS queue); CUPS's default unless given.");
    case TOption::Output:
        return TCommandWords::tr("Write a PDF file of exactly that name instead of printing, one page a copy; - "
                                 "writes it to standard output.");
    case TOption::Anyway:
        return TCommandWords::tr("Print even where the printer says it prints at another resolution.");
    case TOption::Help:
        return TCommandWords::tr("Show the options and exit.");
    case TOption::Version:
        return TCommandWords::tr("Show the version and exit.");
    }
    return {};
}

QString helpText()
{
    constexpr int kWidth = 79;
    QList<QPair<QString, QString>> rows;
    int column = 0;
    for (const TOptionSpec &spec : kOptions) {
        QString name = QStringLiteral("--") + QLatin1String(spec.Long);
        if (spec.Short)
            name = QStringLiteral("-") + QLatin1String(spec.Short) + QStringLiteral(", ") + name;
        if (spec.Value)
            name += QLatin1Char(' ') + QLatin1String(spec.Value);
        rows.append({name, optionHelp(spec.Id)});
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
    QString text = TCommandWords::tr("Usage: %1 --print [OPTION]...").arg(program) + QLatin1Char('\n')
        + TCommandWords::tr("   or: %1 --list-printers").arg(program) + QLatin1Char('\n')
        + wrap(TCommandWords::tr("Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot "
                                 "wide, at 100, 150 or 200 lines per inch. Without options it opens its window."),
               0, 0)
        + QStringLiteral("\n\n") + TCommandWords::tr("Options:") + QLatin1Char('\n');
    for (const auto &[name, help] : rows) {
        const QString lead = QStringLiteral("  ") + name.leftJustified(column - 2);
        text += lead + wrap(help, column, column) + QLatin1Char('\n');
    }
    text += QLatin1Char('\n')
        + wrap(TCommandWords::tr("Exit status: 0 done, 1 failed, 2 a usage error, 128 + N stopped by signal N "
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
    const TQueueListing listing = ListQueuesWithResolutions();
    if (!listing.Answered)
        return failed(DescribeCupsFailure(listing.TimedOut ? TCupsCause::TimedOut : TCupsCause::Unreachable, QString()));
    if (listing.Queues.isEmpty()) {
        writeLine(stderr, TCommandWords::tr("No printer is installed; --output writes a PDF file instead."));
        return outputChecked(kDone);
    }
    // Only the queue CUPS really prints to without --printer is marked:
    // with no default set, none is.
    for (const TQueueListing::TEntry &entry : listing.Queues) {
        const QString name = entry.IsDefault ? TCommandWords::tr("%1 (default)").arg(entry.Queue) : entry.Queue;
        writeLine(stdout, TCommandWords::tr("%1: %2").arg(name, DescribePrinterResolution(entry.Resolution)));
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
struct TAnswer {
    TLpiChoice Lpi;
    bool Anyway;
    QString Refusal;
    std::atomic<int> Done{0};
    TAnswer(TLpiChoice lpi, bool anyway)
        : Lpi(lpi), Anyway(anyway) {}
    PrintAnswer Ask(const PrintQuestion &question)
    {
        if (g_signal)
            return {};
        const int dpi = question.dpi;
        if (question.kind == PrintQuestion::Kind::Waiting) {
            writeLine(stderr, TCommandWords::tr("Warning: %1").arg(question.reason));
            return {true, dpi};
        }
        if (Anyway)
            return {true, dpi};
        const TResolutionMismatch &mismatch = question.mismatch;
        const QString advice = mismatch.Suggested
            ? TCommandWords::tr("--dpi %1 prints exactly %2 lines per inch on it; --anyway prints at %3 DPI all "
                                "the same.")
                  .arg(mismatch.Suggested)
                  .arg(int(Lpi))
                  .arg(dpi)
            : TCommandWords::tr("None of its resolutions gives exactly %1 lines per inch; --anyway prints at %2 "
                                "DPI all the same.")
                  .arg(int(Lpi))
                  .arg(dpi);
        Refusal = QCoreApplication::translate("TForm1", "The printer \"%1\" prints at %2 DPI, not at the %3 DPI entered.")
                      .arg(question.printer)
                      .arg(mismatch.PrinterDpi)
                      .arg(dpi)
            + QLatin1Char(' ') + mismatch.Lines + QLatin1Char(' ') + advice;
        return {};
    }
    PrintSteering steering()
    {
        PrintSteering steering;
        steering.ask = [this](const PrintQuestion &question) { return Ask(question); };
        steering.stopRequested = [] { return g_signal != 0; };
        steering.copyDone = [this](int done) { Done = done; };
        return steering;
    }
};

} // namespace

bool WantsCommandLine(int argc, char **argv)
{
    // Qt's window options, and whether each takes a value.
    static const struct {
        const char *Name;
        bool Value;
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
            if (arg == option.Name) {
                known = true;
                i += option.Value ? 1 : 0;
                break;
            }
        }
        if (!known)
            return true;
    }
    return false;
}

int RunCommandLine(int argc, char **argv)
{
    g_qtHandler = qInstallMessageHandler(quietQt);
    const TArguments read = readArguments(argc, argv);
    const bool prints = read.Error == TArguments::TError::None && read.Has(TOption::Print)
        && !read.Has(TOption::Help) && !read.Has(TOption::Version);

    // Qt sees none of the arguments: they are all the command's, and none
    // may choose a platform. Only text needs a GUI application (its fonts):
    // a grating is rectangles, which Qt's PDF engine draws without one, so
    // only the test sheet starts the offscreen platform and its fonts. Only
    // that application is torn down on the way out, its fonts in use; a
    // GUI application that drew no text would set up its font database
    // just to tear it down, and a core one holds nothing to give back.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    static QCoreApplication *app = nullptr;
    struct TTearDown {
        ~TTearDown()
        {
            if (qobject_cast<QGuiApplication *>(app)) {
                delete app;
                app = nullptr;
            }
        }
    } tearDown;
    if (prints) {
        takeSignals();
        // A file over the size limit (ulimit -f) fails its write instead of
        // ending the program without a word.
        std::signal(SIGXFSZ, SIG_IGN);
    }
    if (prints && read.Has(TOption::TestSheet)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(qtArgc, qtArgv);
    } else {
        app = new QCoreApplication(qtArgc, qtArgv);
    }
    // The same start as the window's.
    nameProgram();
    loadTranslations(*app);
    SetFailureWords(TFailureWords::CommandLine);

    if (read.Error != TArguments::TError::None)
        return usageError(argumentError(read));
    if (read.Has(TOption::Help)) {
        writeText(helpText());
        return outputChecked(kDone);
    }
    if (read.Has(TOption::Version)) {
        writeLine(stdout, QStringLiteral("%1 %2").arg(QLatin1String(kProgram), QCoreApplication::applicationVersion()));
        return outputChecked(kDone);
    }
    const TOption printOptions[] = {TOption::Lpi,     TOption::LinesPerMm, TOption::Dpi,    TOption::Copies, TOption::Landscape,
                                    TOption::Paper,   TOption::TestSheet, TOption::Printer, TOption::Output,
                                    TOption::Anyway};
    if (read.Has(TOption::Print) && read.Has(TOption::List))
        return usageError(TCommandWords::tr("--print and --list-printers do not go together."));
    if (read.Has(TOption::List)) {
        for (TOption option : printOptions) {
            if (read.Has(option))
                return usageError(TCommandWords::tr("%1 does not go with --list-printers.").arg(longName(option)));
        }
        return listPrinters();
    }
    if (!read.Has(TOption::Print)) {
        for (TOption option : printOptions) {
            if (read.Has(option))
                return usageError(TCommandWords::tr("%1 goes with --print.").arg(longName(option)));
        }
        return usageError(TCommandWords::tr("Give --print or --list-printers."));
    }
    if (read.Has(TOption::Printer) && read.Has(TOption::Output))
        return usageError(TCommandWords::tr("--printer and --output do not go together."));
    // The test sheet holds all three gratings: a choice among them would be ignored.
    if (read.Has(TOption::Lpi) && read.Has(TOption::TestSheet))
        return usageError(TCommandWords::tr("--lpi does not go with --test-sheet, which prints all three gratings."));

    if (read.Has(TOption::LinesPerMm) && read.Has(TOption::TestSheet))
        return usageError(TCommandWords::tr("--lines-per-mm does not go with --test-sheet, which prints all its "
                                            "gratings."));
    if (read.Has(TOption::Lpi) && read.Has(TOption::LinesPerMm))
        return usageError(TCommandWords::tr("--lpi and --lines-per-mm do not go together."));

    int lines = 100, resolution = 600, count = 1;
    double perMillimetre = 0;
    if (read.Has(TOption::Lpi) && !readDecimal(read.Value(TOption::Lpi), 1, kMaxDpi, &lines))
        return usageError(TCommandWords::tr("--lpi is a whole number of lines per inch, such as 100, 150 or 200, not "
                                            "\"%1\".")
                              .arg(read.Value(TOption::Lpi)));
    if (read.Has(TOption::LinesPerMm) && !readMillimetres(read.Value(TOption::LinesPerMm), &perMillimetre))
        return usageError(TCommandWords::tr("--lines-per-mm is a number of lines per millimetre above 0, such as "
                                            "3.94 or 11.8, not \"%1\".")
                              .arg(read.Value(TOption::LinesPerMm)));
    if (read.Has(TOption::Dpi) && !readDecimal(read.Value(TOption::Dpi), 0, kMaxDpi, &resolution))
        return usageError(TCommandWords::tr("--dpi is a whole number from 0 to %1, in decimal digits, not \"%2\".")
                              .arg(kMaxDpi)
                              .arg(read.Value(TOption::Dpi)));
    if (read.Has(TOption::Copies) && !readDecimal(read.Value(TOption::Copies), 1, kMaxCopies, &count))
        return usageError(TCommandWords::tr("--copies is a whole number from 1 to %1, in decimal digits, not \"%2\".")
                              .arg(kMaxCopies)
                              .arg(read.Value(TOption::Copies)));
    const QString paperName = read.Has(TOption::Paper) ? read.Value(TOption::Paper).toLower() : QStringLiteral("letter");
    if (paperName != QLatin1String(PaperSize(TPaper::Letter).Keyword) && paperName != QLatin1String(PaperSize(TPaper::A4).Keyword))
        return usageError(TCommandWords::tr("--paper is letter or a4, not \"%1\".").arg(read.Value(TOption::Paper)));

    TSelectedPrinter selected;
    selected.Orientation = read.Has(TOption::Landscape) ? TOrientation::Landscape : TOrientation::Portrait;
    selected.Paper = paperName == QLatin1String(PaperSize(TPaper::A4).Keyword) ? TPaper::A4 : TPaper::Letter;
    selected.Sheet = read.Has(TOption::TestSheet) ? TSheetKind::TestSheet : TSheetKind::Grating;
    // Lines per millimetre rule on the nearest whole step, which a whole
    // number of lines per inch then asks for.
    QString printedWords;
    if (read.Has(TOption::LinesPerMm)) {
        const TStepAsked asked = stepForLinesPerMm(perMillimetre, resolution);
        if (asked.Step < 2)
            return failed(TCommandWords::tr("%1 lines per millimetre is too fine for %2 DPI: its lines would stand "
                                            "less than two printer dots apart. The finest grating at %2 DPI is %3 "
                                            "lines per millimetre, every 2 dots.")
                              .arg(read.Value(TOption::LinesPerMm))
                              .arg(resolution)
                              .arg(QLocale().toString(std::floor(resolution / (2 * kMillimetresPerInch) * 100) / 100, 'f', 2)));
        if (asked.Lpi <= 0)
            return failed(TCommandWords::tr("%1 lines per millimetre is too coarse to rule on whole steps at %2 DPI; "
                                            "give --lpi instead.")
                              .arg(read.Value(TOption::LinesPerMm))
                              .arg(resolution));
        lines = asked.Lpi;
        const double printed = resolution / (asked.Step * kMillimetresPerInch);
        if (std::abs(printed - perMillimetre) >= 0.005)
            printedWords = TCommandWords::tr("%1 DPI, %2 lines/mm asked: lines every %3 dots, %4 lines/mm (%5 lines per "
                                             "inch).")
                               .arg(resolution)
                               .arg(read.Value(TOption::LinesPerMm))
                               .arg(asked.Step)
                               .arg(QLocale().toString(printed, 'f', 2))
                               .arg(QLocale().toString(resolution / double(asked.Step), 'f',
                                                       resolution % asked.Step == 0 ? 0 : 1));
    } else if (selected.Sheet == TSheetKind::Grating && resolution > 0 && resolution / lines >= 2
               && resolution % lines != 0) {
        // Not a whole step: what prints is not what was asked.
        printedWords = DescribeGrating(TLpiChoice(lines), resolution, selected.Orientation, selected.Paper);
    }
    // Any whole number of lines per inch, not only the window's three.
    const TLpiChoice choice = TLpiChoice(lines);

    // Below what the coarsest grating needs, every strip of the test sheet
    // would be left blank: refused as a grating that fine is.
    const int32_t leastForSheet = LeastGratingDpi(TLpiChoice::Lpi100);
    if (selected.Sheet == TSheetKind::TestSheet && resolution > 0 && resolution < leastForSheet)
        return failed(TCommandWords::tr("A printer resolution of %1 DPI is too low for the test sheet: even its "
                                        "grating of 100 lines per inch needs at least %2 DPI.")
                          .arg(resolution)
                          .arg(leastForSheet));

    if (read.Has(TOption::Output)) {
        // Exactly the file named: nothing added to its name.
        const QString file = read.Value(TOption::Output);
        if (file != QLatin1String("-") && (file.endsWith(QLatin1Char('/')) || QFileInfo(file).isDir()))
            return failed(TCommandWords::tr("--output names the folder \"%1\"; give the name of a file.").arg(file));
        selected.FileName = file;
    } else if (read.Has(TOption::Printer)) {
        selected.Queue = read.Value(TOption::Printer);
    } else {
        // As lp: the default queue (lpoptions, LPDEST, PRINTER, the
        // scheduler's), and no guess where none is set.
        bool timedOut = false;
        const TCupsQueueInfo fallback = TCupsPrinterInfo::Query(QString(), &timedOut);
        if (!fallback.Answered)
            return failed(DescribeCupsFailure(timedOut ? TCupsCause::TimedOut : TCupsCause::Unreachable, QString()));
        if (!fallback.Exists)
            return failed(TCommandWords::tr("No default printer is set: name one with --printer "
                                            "(diffraction-grating --list-printers lists them)."));
        selected.Queue = fallback.Queue;
    }

    const PrintRequest request = selected.request(choice, resolution, count);
    TAnswer answer(choice, read.Has(TOption::Anyway));
    QString failure;
    try {
        runPrintJob(request, *makePrintTarget(request), answer.steering());
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    if (!failure.isEmpty())
        return failed(failure);
    if (!answer.Refusal.isEmpty())
        return failed(answer.Refusal);
    if (!printedWords.isEmpty())
        writeLine(stderr, printedWords);
    if (const int signal = g_signal) {
        if (selected.PrintsToFile() && answer.Done < count)
            writeLine(stderr, TCommandWords::tr("Stopped: the PDF file \"%1\" was not written.").arg(selected.FileName));
        else if (selected.PrintsToFile())
            writeLine(stderr, TCommandWords::tr("Stopped: the PDF file \"%1\" was written whole.").arg(selected.FileName));
        else
            writeLine(stderr, TCommandWords::tr("Stopped: %n of %1 copies went to \"%2\".", nullptr, answer.Done)
                                  .arg(count)
                                  .arg(selected.Queue));
        return kSignalled + signal;
    }
    return kDone;
}