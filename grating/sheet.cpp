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

struct TSheetWords {
    Q_DECLARE_TR_FUNCTIONS(TSheet)
};

struct TPrintWords {
    Q_DECLARE_TR_FUNCTIONS(TPrintCommand)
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

constexpr TLpiChoice kChoices[] = {TLpiChoice::Lpi100, TLpiChoice::Lpi150, TLpiChoice::Lpi200};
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

QString paperName(TPaper paper)
{
    return paper == TPaper::A4 ? TSheetWords::tr("A4") : TSheetWords::tr("Letter");
}

// Every tenth tick long, every fifth a little shorter, as on a ruler.
TSheetRuler ruler(bool vertical, QPoint origin, int ticks, int64_t tickMicrons, int32_t dpi)
{
    TSheetRuler r;
    r.Vertical = vertical;
    r.Origin = origin;
    for (int k = 0; k <= ticks; ++k) {
        r.Ticks.push_back(RulerTickDots(k, tickMicrons, dpi));
        r.TickLengths.push_back(dots(k % 10 == 0 ? kLongTick : k % 5 == 0 ? kMiddleTick : kShortTick, dpi));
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

int RulerTickDots(int k, int64_t tickMicrons, int32_t dpi)
{
    return dots(k * tickMicrons, dpi);
}

TSheet GratingSheet(const TRulingPlan &plan, int dpi)
{
    TSheet sheet;
    sheet.DotsPerInch = dpi;
    TSheetStrip strip;
    strip.Plan = plan;
    sheet.Strips.push_back(strip);
    return sheet;
}

TSheet TestSheet(int32_t dpi, TOrientation orientation, TPaper paper, QSize printable)
{
    TSheet sheet;
    sheet.Kind = TSheetKind::TestSheet;
    sheet.DotsPerInch = dpi;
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
        sheet.Labels.push_back({box, text, align, words});
    };

    // Across the top, 100 mm in millimetres, numbered every 10 mm; down the
    // left, 4 in in tenths, numbered every inch. Each checks the scale in
    // its own direction.
    const TSheetRuler &mm = sheet.Rulers.emplace_back(
        ruler(false, QPoint(inset + room, inset), kMillimetreTicks, kMillimetre, dpi));
    for (int k = 0; k <= kMillimetreTicks; k += 10) {
        const int x = mm.Origin.x() + mm.Ticks[k];
        label(QRect(x - numberWidth / 2, mm.Origin.y() + longTick + numberGap, numberWidth, line),
              Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
    }
    label(QRect(mm.Origin.x() + mm.Ticks.back() + numberWidth / 2, mm.Origin.y(), 4 * numberWidth, line),
          Qt::AlignLeft | Qt::AlignTop, TSheetWords::tr("mm"));
    const TSheetRuler &inches = sheet.Rulers.emplace_back(
        ruler(true, QPoint(inset, inset + room), kTenthInchTicks, kTenthInch, dpi));
    for (int k = 0; k <= kTenthInchTicks; k += 10) {
        const int y = inches.Origin.y() + inches.Ticks[k];
        label(QRect(inches.Origin.x() + longTick + numberGap, y - line / 2, numberWidth, line),
              Qt::AlignLeft | Qt::AlignVCenter, QString::number(k / 10));
    }
    label(QRect(inches.Origin.x(), inches.Origin.y() + inches.Ticks.back() + line, room, line),
          Qt::AlignLeft | Qt::AlignTop, TSheetWords::tr("in"));

    // The three gratings side by side in the rest, each under its label,
    // and the finer ones this resolution rules on whole dots in rows below,
    // as wide as the three.
    const int left = inset + room;
    const int top = inset + room;
    const int right = printable.width() - inset;
    const int bottom = printable.height() - inset;
    label(QRect(left, top, right - left, line), Qt::AlignLeft | Qt::AlignTop,
          TSheetWords::tr("Test sheet: %1 DPI, %2 paper").arg(dpi).arg(paperName(paper)));
    std::vector<TLpiChoice> lpis(std::begin(kChoices), std::end(kChoices));
    for (int lpi : finerTestLpis(dpi))
        lpis.push_back(TLpiChoice(lpi));
    const int gap = dots(kStripGap, dpi);
    const int width = (right - left - (kColumns - 1) * gap) / kColumns;
    const int rows = int(lpis.size() + kColumns - 1) / kColumns;
    const int firstLabelTop = top + 2 * line;
    // Each row: the labels, the lines, and a gap before the next row's labels.
    const int rowRoom = (bottom - firstLabelTop + gap) / rows;
    for (size_t i = 0; i < lpis.size(); ++i) {
        const int row = int(i) / kColumns, column = int(i) % kColumns;
        const int labelTop = firstLabelTop + row * rowRoom;
        TSheetStrip strip;
        strip.Lpi = lpis[i];
        strip.Left = left + column * (width + gap);
        strip.Top = labelTop + 4 * line;
        strip.Plan = MakeRulingPlan(strip.Lpi, dpi, orientation, paper);
        // The strip's own share of the page: lines while they fit in its width.
        strip.Plan.LineLength = std::max(0, labelTop + rowRoom - gap - strip.Top);
        strip.Plan.LastLine = strip.Blank() || width <= 0 ? -1 : (width - 1) / strip.Plan.Step;
        sheet.Strips.push_back(strip);

        const int lpi = static_cast<int>(strip.Lpi);
        const QString words = strip.Blank()
            ? TSheetWords::tr("%1 LPI: left blank\ntoo fine for %2 DPI").arg(lpi).arg(dpi)
            : int64_t(strip.Plan.Step) * lpi == dpi
            ? TSheetWords::tr("%1 LPI: every %2 dots\n%3").arg(lpi).arg(strip.Plan.Step).arg(PeriodWords(strip.Plan, dpi))
                + QLatin1Char('\n') + redPointerWords(printedPeriodMicrons(strip.Plan.Step, dpi))
            // The step the dots allow gives another grating: headed with
            // the one printed, so that no strip claims what it is not.
            : TSheetWords::tr("%1 LPI asked, %2 printed: every %3 dots\n%4")
                    .arg(lpi)
                    .arg(dpi % strip.Plan.Step == 0 ? QLocale().toString(dpi / strip.Plan.Step)
                                                    : QLocale().toString(double(dpi) / strip.Plan.Step, 'f', 1))
                    .arg(strip.Plan.Step)
                    .arg(PeriodWords(strip.Plan, dpi))
                + QLatin1Char('\n') + redPointerWords(printedPeriodMicrons(strip.Plan.Step, dpi));
        label(QRect(strip.Left, labelTop, std::max(width, 0), 3 * line), Qt::AlignLeft | Qt::AlignTop, words);
    }
    return sheet;
}

QPageLayout sheetPage(const PrintRequest &request, const TDevicePage &device)
{
    // A PDF file's page is a sheet of its own, its dots counted from the
    // corner of the page as it is drawn.
    return request.printsToFile() ? SheetPageLayout(request.paper, request.orientation)
                                  : GratingPageLayout(device, request.orientation);
}

TSheet makeSheet(const PrintRequest &request, const TDevicePage &device)
{
    const int dpi = request.dpi;
    const QPageLayout page = sheetPage(request, device);
    TSheet sheet;
    if (request.sheet == TSheetKind::Grating) {
        const TRulingPlan plan = MakeRulingPlan(request.lpi, dpi, request.orientation, request.paper);
        CheckRulingPlan(plan, request.lpi, dpi);
        sheet = GratingSheet(plan, dpi);
    } else {
        if (dpi <= 0)
            throw EPrintError(TPrintWords::tr("A printer resolution of %1 DPI cannot print a test sheet. Enter the "
                                              "resolution of your printer, for example 600 DPI.")
                                  .arg(dpi));
        sheet = TestSheet(dpi, request.orientation, request.paper, page.paintRectPixels(dpi).size());
    }
    sheet.Page = page;
    return sheet;
}

QString PeriodWords(const TRulingPlan &plan, int32_t dpi, double scale)
{
    if (plan.Step < 2 || dpi <= 0)
        return {};
    // One period is one step: Step / dpi inches, as long as the printer makes an inch.
    const double microns = printedPeriodMicrons(plan.Step, dpi, scale);
    const double perMillimetre = 1000 / microns;
    const bool whole = std::abs(microns - std::round(microns)) < 0.05;
    const QString words = TSheetWords::tr("%1 µm, %2 lines/mm")
        .arg(QLocale().toString(microns, 'f', whole ? 0 : 1), QLocale().toString(perMillimetre, 'f', 2));
    return scale == 1 ? words : TSheetWords::tr("%1, %2").arg(words, measuredScaleWords(scale));
}
