#include "command_line.h"

#include "controls/integer_text.h"
#include "grating/grating_summary.h"
#include "grating/print_command.h"
#include "printing/cups_messages.h"
#include "printing/cups_printer_info.h"
#include "printing/cups_printer_service.h"
#include "printing/queue_listing.h"
#include "printing/selected_printer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

struct TCommandWords {
    Q_DECLARE_TR_FUNCTIONS(TCommandLine)
};

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// What the window's fields hold at most: the printer resolution five
// characters, the copies box two.
constexpr int kDpiLength = 5;
constexpr int kCopiesLength = 2;

const char *const kOwnOptions[] = {"--print", "--list-printers", "--lpi", "--dpi", "--copies", "--landscape",
                                   "--paper", "--test-sheet", "--printer", "--output", "--anyway", "--help",
                                   "--help-all", "-h", "-?", "--version", "-v"};

void writeLine(FILE *stream, const QString &text)
{
    // One line, whatever the words: a script reads them a line at a time.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stream, "%s\n", qPrintable(line));
    std::fflush(stream);
}

int failed(const QString &message)
{
    writeLine(stderr, message);
    return kFailed;
}

int usageError(const QCommandLineParser &parser, const QString &why)
{
    writeLine(stderr, why);
    std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
    return kUsage;
}

// Qt's own remarks (a missing runtime folder, a font substituted) are not
// the command's to report: standard error holds its one line of failure.
QtMessageHandler g_qtHandler = nullptr;

void quietQt(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_qtHandler && (type == QtCriticalMsg || type == QtFatalMsg))
        g_qtHandler(type, context, message);
}

void loadTranslations(QCoreApplication &app)
{
    const QLocale locale;
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    auto *own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("diffraction-grating"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
}


int listPrinters()
{
    const TQueueListing listing = ListQueuesWithResolutions();
    if (!listing.Answered)
        return failed(DescribeCupsFailure(listing.TimedOut ? TCupsCause::TimedOut : TCupsCause::Unreachable, QString()));
    if (listing.Queues.isEmpty()) {
        writeLine(stderr, QCoreApplication::translate("TPrinterSetupDialog",
                                                      "No printer is installed. Install one, or print to a PDF file."));
        return kDone;
    }
    // The first is the one a print command without --printer uses.
    for (const TQueueListing::TEntry &queue : listing.Queues) {
        const QString name =
            &queue == &listing.Queues.first() ? TCommandWords::tr("%1 (default)").arg(queue.Queue) : queue.Queue;
        writeLine(stdout, TCommandWords::tr("%1: %2").arg(name, DescribePrinterResolution(queue.Resolution)));
    }
    return kDone;
}

// A whole number as the window's field would take it: the program's
// conversion rule, and no more characters than the field holds.
bool readNumber(const QString &text, int maxLength, int32_t *value)
{
    return text.size() <= maxLength && TryStrToInt(text, value);
}

} // namespace

bool WantsCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const QByteArray name = arg.left(arg.indexOf('=') < 0 ? arg.size() : arg.indexOf('='));
        for (const char *own : kOwnOptions) {
            if (name == own)
                return true;
        }
    }
    return false;
}

int RunCommandLine(int argc, char **argv)
{
    g_qtHandler = qInstallMessageHandler(quietQt);
    bool prints = false;
    for (int i = 1; i < argc; ++i)
        prints = prints || qstrcmp(argv[i], "--print") == 0;
    // Only printing draws (Qt's PDF engine needs a GUI application); it
    // never shows a window, so the offscreen platform serves where there is
    // no display at all.
    std::unique_ptr<QCoreApplication> app;
    if (prints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("diffraction-grating"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.9"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tamsorin Systems"));
    loadTranslations(*app);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        TCommandWords::tr("Prints diffraction gratings: pages of evenly spaced vertical lines, one printer dot wide, "
                          "at 100, 150 or 200 lines per inch. Without options it opens its window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption print(QStringLiteral("print"), TCommandWords::tr("Print, as the window's Print button does."));
    const QCommandLineOption list(QStringLiteral("list-printers"),
                                  TCommandWords::tr("List the printers with their resolutions, the default one marked."));
    const QCommandLineOption lpi(QStringLiteral("lpi"), TCommandWords::tr("Lines per inch: 100 (the default), 150 or 200."),
                                 QStringLiteral("100|150|200"), QStringLiteral("100"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), TCommandWords::tr("The printer's resolution in dots per inch (600 unless given)."),
                                 QStringLiteral("N"), QStringLiteral("600"));
    const QCommandLineOption copies(QStringLiteral("copies"), TCommandWords::tr("Copies, each a print job of its own (1 unless given)."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption landscape(QStringLiteral("landscape"), TCommandWords::tr("Landscape paper instead of portrait."));
    const QCommandLineOption paper(QStringLiteral("paper"), TCommandWords::tr("The paper: letter (the default) or a4."),
                                   QStringLiteral("letter|a4"), QStringLiteral("letter"));
    const QCommandLineOption testSheet(QStringLiteral("test-sheet"),
                                       TCommandWords::tr("Print the test sheet: the three gratings side by side, and two rulers."));
    const QCommandLineOption printer(QStringLiteral("printer"), TCommandWords::tr("The printer (a CUPS queue); CUPS's default unless given."),
                                     QStringLiteral("QUEUE"));
    const QCommandLineOption output(QStringLiteral("output"), TCommandWords::tr("Write a PDF file instead of printing, one page a copy."),
                                    QStringLiteral("FILE.pdf"));
    const QCommandLineOption anyway(QStringLiteral("anyway"),
                                    TCommandWords::tr("Print even where the printer says it prints at another resolution."));
    for (const QCommandLineOption &option : {print, list, lpi, dpi, copies, landscape, paper, testSheet, printer, output, anyway})
        parser.addOption(option);

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(help))
        parser.showHelp(kDone);
    if (parser.isSet(version))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(parser, TCommandWords::tr("Unexpected argument \"%1\".").arg(parser.positionalArguments().first()));
    if (parser.isSet(print) == parser.isSet(list))
        return usageError(parser, TCommandWords::tr("Give either --print or --list-printers."));
    if (parser.isSet(list)) {
        for (const QCommandLineOption &option : {lpi, dpi, copies, landscape, paper, testSheet, printer, output, anyway}) {
            if (parser.isSet(option))
                return usageError(parser, TCommandWords::tr("--%1 belongs to --print.").arg(option.names().first()));
        }
        return listPrinters();
    }

    // The window's settings, as typed there.
    int32_t lines = 0, resolution = 0, count = 0;
    if (!readNumber(parser.value(lpi), 3, &lines) || (lines != 100 && lines != 150 && lines != 200))
        return usageError(parser, TCommandWords::tr("--lpi is 100, 150 or 200, not \"%1\".").arg(parser.value(lpi)));
    if (!readNumber(parser.value(dpi), kDpiLength, &resolution))
        return usageError(parser, TCommandWords::tr("--dpi is a whole number of at most %1 characters, not \"%2\".")
                                      .arg(kDpiLength)
                                      .arg(parser.value(dpi)));
    if (!readNumber(parser.value(copies), kCopiesLength, &count))
        return usageError(parser, TCommandWords::tr("--copies is a whole number of at most %1 characters, not \"%2\".")
                                      .arg(kCopiesLength)
                                      .arg(parser.value(copies)));
    const QString paperName = parser.value(paper).toLower();
    if (paperName != QLatin1String(PaperSize(TPaper::Letter).Keyword) && paperName != QLatin1String(PaperSize(TPaper::A4).Keyword))
        return usageError(parser, TCommandWords::tr("--paper is letter or a4, not \"%1\".").arg(parser.value(paper)));
    if (parser.isSet(printer) && parser.isSet(output))
        return usageError(parser, TCommandWords::tr("Give either --printer or --output, not both."));

    TSelectedPrinter selected;
    selected.Queue = parser.value(printer);
    if (parser.isSet(output)) {
        // As printer setup names a PDF file.
        QString file = parser.value(output).trimmed();
        if (file.isEmpty())
            return usageError(parser, TCommandWords::tr("--output needs a file name."));
        if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            file += QLatin1String(".pdf");
        selected.FileName = file;
    }
    selected.Orientation = parser.isSet(landscape) ? TOrientation::Landscape : TOrientation::Portrait;
    selected.Paper = paperName == QLatin1String(PaperSize(TPaper::A4).Keyword) ? TPaper::A4 : TPaper::Letter;
    selected.Sheet = parser.isSet(testSheet) ? TSheetKind::TestSheet : TSheetKind::Grating;
    const TLpiChoice choice = TLpiChoice(lines);

    TCupsPrinterService service(selected);
    // The question the window asks once the printer has said what it is,
    // answered "no" unless --anyway says yes.
    struct TAnswer : TPrintControl {
        TCupsPrinterService &Service;
        TLpiChoice Lpi;
        TOrientation Orientation;
        bool Anyway;
        QString Refusal;
        TAnswer(TCupsPrinterService &service, TLpiChoice lpi, TOrientation orientation, bool anyway)
            : Service(service), Lpi(lpi), Orientation(orientation), Anyway(anyway) {}
        bool Confirm(int32_t &dpi) override
        {
            const TResolutionMismatch mismatch = CheckPrinterResolution(Lpi, dpi, Service.Resolution(), Orientation);
            if (!mismatch.Applies || Anyway)
                return true;
            Refusal = QCoreApplication::translate("TForm1", "The printer \"%1\" prints at %2 DPI, not at the %3 DPI entered.")
                          .arg(Service.PrinterName())
                          .arg(mismatch.PrinterDpi)
                          .arg(dpi)
                + QLatin1Char(' ') + mismatch.Effect + QLatin1Char(' ') + mismatch.Advice + QLatin1Char(' ')
                + TCommandWords::tr("Add --anyway to print at %1 DPI all the same.").arg(dpi);
            return false;
        }
        bool StopRequested() override { return false; }
        void CopyDone(int32_t) override {}
    } answer(service, choice, selected.Orientation, parser.isSet(anyway));
    try {
        PrintGrating(service, choice, resolution, count, &answer);
        service.EndCommand();
    } catch (const std::exception &e) {
        service.EndCommand();
        return failed(QString::fromStdString(e.what()));
    }
    if (!answer.Refusal.isEmpty())
        return failed(answer.Refusal);
    return kDone;
}
