/*
 * Keeps the printer choices and the resolution in the user's settings between runs. Enumerated
 * choices pass through word tables shared by restoring and remembering, so one table row serves
 * both directions. Each function opens its own QSettings object on the same store, and what it
 * wrote is flushed at the latest when that object is destroyed. Restoring works on top of the
 * values the printer already holds, so the caller's defaults stand where nothing usable is stored.
 */
#include "settings.h"

#include "printing/selected_printer.h"

namespace {

// Renaming a key makes values stored under the old name read as absent.
const QString kQueue = QStringLiteral("printer/queue");
const QString kFile = QStringLiteral("printer/file");
const QString kOrientation = QStringLiteral("printer/orientation");
const QString kPaper = QStringLiteral("printer/paper");
const QString kPage = QStringLiteral("printer/page");
const QString kDpi = QStringLiteral("window/dpi");

// Stored as words, so that a hand-edited file reads and a value the
// program does not know is left alone rather than misread.
template <typename Enum, size_t N>
void restoreWord(const QSettings &settings, const QString &key, const std::pair<Enum, const char *> (&words)[N],
                 Enum &value)
{
    // A missing key reads as an empty string, which matches no word, so value keeps what the
    // caller put there. The comparison is case-sensitive: "A4" does not match "a4".
    const QString stored = settings.value(key).toString();
    for (const auto &[choice, word] : words) {
        if (stored == QLatin1String(word))
            value = choice;
    }
}

template <typename Enum, size_t N>
QString wordOf(const std::pair<Enum, const char *> (&words)[N], Enum value)
{
    for (const auto &[choice, word] : words) {
        if (choice == value)
            return QLatin1String(word);
    }
    // Reached only by a value with no row in the table.
    return QString();
}

const std::pair<Orientation, const char *> kOrientationWords[] = {{Orientation::Portrait, "portrait"},
                                                               {Orientation::Landscape, "landscape"}};
const std::pair<Paper, const char *> kPaperWords[] = {{Paper::Letter, "letter"}, {Paper::A4, "a4"}};
const std::pair<SheetKind, const char *> kPageWords[] = {{SheetKind::Grating, "grating"},
                                                      {SheetKind::TestSheet, "test-sheet"}};

} // namespace

std::unique_ptr<QSettings> openProgramSettings()
{
    // Named here, not by the application object, so that every part of the
    // program (and every test) reads the same file.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Tamsorin Systems"), QStringLiteral("diffraction-grating"));
}

void restorePrinterChoices(SelectedPrinter &printer)
{
    const auto settings = openProgramSettings();
    // One key is enough; the other then reads as empty and replaces what the printer held.
    if (settings->contains(kQueue) || settings->contains(kFile)) {
        printer.queue = settings->value(kQueue).toString();
        printer.fileName = settings->value(kFile).toString();
        if (printer.printsToFile())
            printer.queue.clear();
    }
    restoreWord(*settings, kOrientation, kOrientationWords, printer.orientation);
    restoreWord(*settings, kPaper, kPaperWords, printer.paper);
    restoreWord(*settings, kPage, kPageWords, printer.sheet);
}

void rememberPrinterChoices(const SelectedPrinter &printer)
{
    const auto settings = openProgramSettings();
    settings->setValue(kQueue, printer.queue);
    settings->setValue(kFile, printer.fileName);
    settings->setValue(kOrientation, wordOf(kOrientationWords, printer.orientation));
    settings->setValue(kPaper, wordOf(kPaperWords, printer.paper));
    settings->setValue(kPage, wordOf(kPageWords, printer.sheet));
}

int rememberedDpi()
{
    bool ok = false;
    const int dpi = openProgramSettings()->value(kDpi).toInt(&ok);
    // Missing or non-numeric text leaves ok false, and a stored "-300" fails the range test, so
    // both give 0.
    return ok && dpi > 0 ? dpi : 0;
}

void rememberDpi(int dpi)
{
    openProgramSettings()->setValue(kDpi, dpi);
}
