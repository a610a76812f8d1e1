/*
 * Runs a print command against the TPrinterService interface: it asks the printer about itself,
 * works out the ruling, lays out one sheet and draws that sheet once per copy. BeginCommand and
 * Confirm come before any calculation, because the resolution may still change there. A ruling too
 * fine for the resolution ends in an EPrintError that says which resolution, and where possible
 * which coarser grating, would work.
 */
#include "print_command.h"

#include "grating/printer_service.h"

#include <QCoreApplication>
#include <QString>

namespace {

struct TPrintWords {
    Q_DECLARE_TR_FUNCTIONS(TPrintCommand)
};

constexpr int32_t kLeastStep = 2;
constexpr TLpiChoice kChoices[] = {TLpiChoice::Lpi100, TLpiChoice::Lpi150, TLpiChoice::Lpi200};

} // namespace

EPrintError::EPrintError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

// The numeric value of the choice serves as its lines per inch, so a value of 150 gives 2 × 150 =
// 300 DPI.
int32_t LeastGratingDpi(TLpiChoice lpi)
{
    return kLeastStep * static_cast<int32_t>(lpi);
}

void CheckRulingPlan(const TRulingPlan &plan, TLpiChoice lpi, int32_t dpi)
{
    if (plan.Step >= kLeastStep)
        return;
    const int lines = static_cast<int>(lpi);
    QString message = plan.Step == 1
        ? TPrintWords::tr("A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines "
                          "would touch and print as solid black.")
        : TPrintWords::tr("A printer resolution of %1 DPI is too low for a grating of %2 lines per inch: the lines "
                          "would not spread across the page.");
    // Each arg() fills the lowest marker still open, so the resolution has to come before the line
    // count.
    message = message.arg(dpi).arg(lines);
    // Offer a coarser grating only where one would print at this resolution.
    int coarser = 0;
    // The choices run from coarse to fine, so the last match is the finest that fits: at 350 DPI
    // with 200 chosen, 100 needs 200 and 150 needs 300, so 150 is offered.
    for (TLpiChoice choice : kChoices) {
        if (choice < lpi && dpi >= LeastGratingDpi(choice))
            coarser = static_cast<int>(choice);
    }
    message += QLatin1Char(' ');
    message += coarser ? TPrintWords::tr("Enter the resolution of your printer, at least %1 DPI, or choose %2 LPI.")
                             .arg(LeastGratingDpi(lpi))
                             .arg(coarser)
                       : TPrintWords::tr("Enter the resolution of your printer, at least %1 DPI.").arg(LeastGratingDpi(lpi));
    throw EPrintError(message);
}

TSheet MakeSheet(const TPrinterService &printer, const TRulingPlan &plan, TLpiChoice lpi, int32_t dpi,
                 TOrientation orientation)
{
    if (printer.Sheet() == TSheetKind::Grating) {
        CheckRulingPlan(plan, lpi, dpi);
        return GratingSheet(plan, dpi);
    }
    if (dpi <= 0)
        throw EPrintError(TPrintWords::tr("A printer resolution of %1 DPI cannot print a test sheet. Enter the "
                                          "resolution of your printer, for example 600 DPI.")
                              .arg(dpi));
    return TestSheet(dpi, orientation, printer.Paper(), printer.PageLayout(dpi).paintRectPixels(dpi).size());
}

void PrintGrating(TPrinterService &printer, TLpiChoice lpi, int32_t dpi, int32_t copies, TPrintControl *control)
{
    printer.BeginCommand(copies);
    // Confirm takes dpi by reference; the plan and the sheet below must be made from the value it
    // leaves.
    if (copies > 0 && control && !control->Confirm(dpi))
        return;
    const TOrientation orientation = printer.Orientation();
    const TRulingPlan plan = MakeRulingPlan(lpi, dpi, orientation, printer.Paper());

    printer.SetPenWidth(1);
    printer.SetPenColor(clBlack);

    // With no copies the pen is still set, but no sheet is laid out, so a ruling that is too fine
    // raises no error.
    if (copies <= 0)
        return;
    // Laid out once: every copy is the same sheet.
    const TSheet sheet = MakeSheet(printer, plan, lpi, dpi, orientation);

    // Lives outside the try so that the handler can read it. It advances only once a copy's EndDoc
    // has returned, so a failure during the third copy leaves it at 2, the number finished.
    int32_t copy = 0;
    try {
        for (; copy < copies; ++copy) {
            if (copy > 0 && control && control->StopRequested())
                return;
            printer.BeginDoc(dpi);
            DrawSheet(printer, sheet);
            printer.EndDoc();
            if (control)
                control->CopyDone(copy + 1);
        }
    } catch (const EPrintError &e) {
        // Only jobs of their own are finished copies: a file is done or not.
        if (copy == 0 || copies == 1 || !printer.CopiesAreJobs())
            throw;
        // Say what already went out, so nobody prints those again.
        throw EPrintError(QString::fromStdString(e.what()) + QLatin1Char(' ')
                          + TPrintWords::tr("%n of the %1 copies were finished before this; the others were not "
                                            "started.",
                                            nullptr, copy)
                                .arg(copies));
    }
}
