#include "sheet.h"

#include "grating/laser_figures.h"
#include "grating/page_layout.h"
#include "grating/print_error.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct SheetWords {
    Q_DECLARE_TR_FUNCTIONS(Sheet)
};

struct PrintWords {
    Q_DECLARE_TR_FUNCTIONS(PrintCommand)
};

// The test sheet's measures, in micrometres so that they scale with any
// resolution and print the same size on every printer.
constexpr int64_t kInset = 2540;       // kept clear inside the printable area
constexpr int64_t kRulerRoom = 15240;  // a ruler's ticks and numbers
constexpr int64_t kStripGap = 5080;
constexpr int64_t kTextHeight = 2800;  // about 8 points
constexpr int64_t kLineHeight = 4200;
constexpr int64_t kShortTick = 2000, kMiddleTick = 3000, kLongTick = 4500;
constexpr int64_t kNumberGap = 600;
constexpr int64_t kNumberWidth = 6000;

constexpr int64_t kMillimetre = 1000;
constexpr int kMillimetreTicks = 100;      // 100 mm
constexpr int64_t kTenthInch = kMicronsPerInch / 10;
constexpr int kTenthInchTicks = 40;        // 4 in

constexpr LpiChoice kChoices[] = {LpiChoice::Lpi100, LpiChoice::Lpi150, LpiChoice::Lpi200};
// Finer gratings worth a strip where they fall on whole dots: the round
// numbers printers' resolutions divide into (600, 720, 1200, 1440, 2400...).
constexpr int kFinerLpi[] = {250, 300, 360, 400, 500, 600, 720, 800, 1200};
constexpr int kLeastStep = 2;
constexpr int kColumns = 3; // strips side by side; more make more rows

int clampToInt(int64_t v)
{
    // Beyond this a line is far outside any page; keep it there without overflow.
    constexpr int64_t far = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, -far, far));
}

// Micrometres as whole dots at `dpi`, to the nearest dot.
int dots(int64_t microns, int32_t dpi)
{
    return clampToInt((2 * microns * dpi + kMicronsPerInch) / (2 * kMicronsPerInch));
}

QString paperName(Paper paper)
{
    return paper == Paper::A4 ? SheetWords::tr("A4") : SheetWords::tr("Letter");
}

// Every tenth tick long, every fifth a little shorter, as on a ruler.
SheetRuler ruler(bool vertical, QPoint origin, int ticks, int64_t tickMicrons, int32_t dpi)
{
    SheetRuler r;
    r.vertical = vertical;
    r.origin = origin;
    for (int k = 0; k <= ticks; ++k) {
        r.ticks.push_back(rulerTickDots(k, tickMicrons, dpi));
        r.tickLengths.push_back(dots(k % 10 == 0 ? kLongTick : k % 5 == 0 ? kMiddleTick : kShortTick, dpi));
    }
    return r;
}

} // namespace

std::vector<int> finerTestLpis(int32_t dpi)
{
    std::vector<int> lpis;
    for (int lpi : kFinerLpi) {
        if (dpi > 0 && dpi % lpi == 0 && dpi / lpi >= kLeastStep)
            lpis.push_back(lpi);
    }
    return lpis;
}

int rulerTickDots(int k, int64_t tickMicrons, int32_t dpi)
{
    return dots(k * tickMicrons, dpi);
}

Sheet gratingSheet(const RulingPlan &plan, int dpi)
{
    Sheet sheet;
    sheet.dotsPerInch = dpi;
    SheetStrip strip;
    strip.plan = plan;
    sheet.strips.push_back(strip);
    return sheet;
}

Sheet testSheet(int32_t dpi, Orientation orientation, Paper paper, QSize printable)
{
    Sheet sheet;
    sheet.kind = SheetKind::TestSheet;
    sheet.dotsPerInch = dpi;
    if (dpi <= 0)
        return sheet;
    const int inset = dots(kInset, dpi);
    const int room = dots(kRulerRoom, dpi);
    const int text = dots(kTextHeight, dpi);
    const int line = dots(kLineHeight, dpi);
    const int numberGap = dots(kNumberGap, dpi);
    const int numberWidth = dots(kNumberWidth, dpi);
    const int longTick = dots(kLongTick, dpi);
    auto label = [&](QRect box, Qt::Alignment align, const QString &words) {
        sheet.labels.push_back({box, text, align, words});
    };

    // Across the top, 100 mm in millimetres, numbered every 10 mm; down the
    // left, 4 in in tenths, numbered every inch. Each checks the scale in
    // its own direction.
    const SheetRuler &mm = sheet.rulers.emplace_back(
        ruler(false, QPoint(inset + room, inset), kMillimetreTicks, kMillimetre, dpi));
    for (int k = 0; k <= kMillimetreTicks; k += 10) {
        const int x = mm.origin.x() + mm.ticks[k];
        label(QRect(x - numberWidth / 2, mm.origin.y() + longTick + numberGap, numberWidth, line),
              Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
    }
    label(QRect(mm.origin.x() + mm.ticks.back() + numberWidth / 2, mm.origin.y(), 4 * numberWidth, line),
          Qt::AlignLeft | Qt::AlignTop, SheetWords::tr("mm"));
    const SheetRuler &inches = sheet.rulers.emplace_back(
        ruler(true, QPoint(inset, inset + room), kTenthInchTicks, kTenthInch, dpi));
    for (int k = 0; k <= kTenthInchTicks; k += 10) {
        const int y = inches.origin.y() + inches.ticks[k];
        label(QRect(inches.origin.x() + longTick + numberGap, y - line / 2, numberWidth, line),
              Qt::AlignLeft | Qt::AlignVCenter, QString::number(k / 10));
    }
    label(QRect(inches.origin.x(), inches.origin.y() + inches.ticks.back() + line, room, line),
          Qt::AlignLeft | Qt::AlignTop, SheetWords::tr("in"));

    // The three gratings side by side in the rest, each under its label,
    // and the finer ones this resolution rules on whole dots in rows below,
    // as wide as the three.
    const int left = inset + room;
    const int top = inset + room;
    const int right = printable.width() - inset;
    const int bottom = printable.height() - inset;
    label(QRect(left, top, right - left, line), Qt::AlignLeft | Qt::AlignTop,
          SheetWords::tr("Test sheet: %1 DPI, %2 paper").arg(dpi).arg(paperName(paper)));
    std::vector<LpiChoice> lpis(std::begin(kChoices), std::end(kChoices));
    for (int lpi : finerTestLpis(dpi))
        lpis.push_back(LpiChoice(lpi));
    const int gap = dots(kStripGap, dpi);
    const int width = (right - left - (kColumns - 1) * gap) / kColumns;
    const int rows = int(lpis.size() + kColumns - 1) / kColumns;
    const int firstLabelTop = top + 2 * line;
    // Each row: the labels, the lines, and a gap before the next row's labels.
    const int rowRoom = (bottom - firstLabelTop + gap) / rows;
    for (size_t i = 0; i < lpis.size(); ++i) {
        const int row = int(i) / kColumns, column = int(i) % kColumns;
        const int labelTop = firstLabelTop + row * rowRoom;
        SheetStrip strip;
        strip.lpi = lpis[i];
        strip.left = left + column * (width + gap);
        strip.top = labelTop + 4 * line;
        strip.plan = makeRulingPlan(strip.lpi, dpi, orientation, paper);
        // The strip's own share of the page: lines while they fit in its width.
        strip.plan.lineLength = std::max(0, labelTop + rowRoom - gap - strip.top);
        strip.plan.lastLine = strip.blank() || width <= 0 ? -1 : (width - 1) / strip.plan.step;
        sheet.strips.push_back(strip);

        const int lpi = static_cast<int>(strip.lpi);
        const QString words = strip.blank()
            ? SheetWords::tr("%1 LPI: left blank\ntoo fine for %2 DPI").arg(lpi).arg(dpi)
            : int64_t(strip.plan.step) * lpi == dpi
            ? SheetWords::tr("%1 LPI: every %2 dots\n%3").arg(lpi).arg(strip.plan.step).arg(periodWords(strip.plan, dpi))
                + QLatin1Char('\n') + redPointerWords(printedPeriodMicrons(strip.plan.step, dpi))
            // The step the dots allow gives another grating: headed with
            // the one printed, so that no strip claims what it is not.
            : SheetWords::tr("%1 LPI asked, %2 printed: every %3 dots\n%4")
                    .arg(lpi)
                    .arg(dpi % strip.plan.step == 0 ? QLocale().toString(dpi / strip.plan.step)
                                                    : QLocale().toString(double(dpi) / strip.plan.step, 'f', 1))
                    .arg(strip.plan.step)
                    .arg(periodWords(strip.plan, dpi))
                + QLatin1Char('\n') + redPointerWords(printedPeriodMicrons(strip.plan.step, dpi));
        label(QRect(strip.left, labelTop, std::max(width, 0), 3 * line), Qt::AlignLeft | Qt::AlignTop, words);
    }
    return sheet;
}

QPageLayout sheetPage(const PrintRequest &request, const DevicePage &device)
{
    // A PDF file's page is a sheet of its own, its dots counted from the
    // corner of the page as it is drawn.
    return request.printsToFile() ? sheetPageLayout(request.paper, request.orientation)
                                  : gratingPageLayout(device, request.orientation);
}

Sheet makeSheet(const PrintRequest &request, const DevicePage &device)
{
    const int dpi = request.dpi;
    const QPageLayout page = sheetPage(request, device);
    Sheet sheet;
    if (request.sheet == SheetKind::Grating) {
        const RulingPlan plan = makeRulingPlan(request.lpi, dpi, request.orientation, request.paper);
        checkRulingPlan(plan, request.lpi, dpi);
        sheet = gratingSheet(plan, dpi);
    } else {
        if (dpi <= 0)
            throw PrintError(PrintWords::tr("A printer resolution of %1 DPI cannot print a test sheet. Enter the "
                                              "resolution of your printer, for example 600 DPI.")
                                  .arg(dpi));
        sheet = testSheet(dpi, request.orientation, request.paper, page.paintRectPixels(dpi).size());
    }
    sheet.page = page;
    return sheet;
}

QString periodWords(const RulingPlan &plan, int32_t dpi, double scale)
{
    if (plan.step < 2 || dpi <= 0)
        return {};
    // One period is one step: Step / dpi inches, as long as the printer makes an inch.
    const double microns = printedPeriodMicrons(plan.step, dpi, scale);
    const double perMillimetre = 1000 / microns;
    const bool whole = std::abs(microns - std::round(microns)) < 0.05;
    const QString words = SheetWords::tr("%1 µm, %2 lines/mm")
        .arg(QLocale().toString(microns, 'f', whole ? 0 : 1), QLocale().toString(perMillimetre, 'f', 2));
    return scale == 1 ? words : SheetWords::tr("%1, %2").arg(words, measuredScaleWords(scale));
}
