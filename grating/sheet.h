#pragma once

#include "grating/device_page.h"
#include "grating/paper.h"
#include "grating/print_request.h"
#include "grating/ruling_plan.h"

#include <QPageLayout>
#include <QRect>
#include <QString>

#include <vector>

// One grating on a sheet: its lines stand `Plan.Step` dots apart from
// `Left`, each from `Top` to `Top + Plan.LineLength`.
struct TSheetStrip {
    TLpiChoice Lpi = TLpiChoice::Lpi100;
    TRulingPlan Plan;
    int Left = 0;
    int Top = 0;
    // Too fine to rule at this resolution (a step below two dots): the
    // strip is left blank, and its label says so.
    bool Blank() const { return Plan.Step < 2; }
};

// A ruler to check the scale: a baseline one dot thick and ticks one dot
// wide square to it. Tick k stands at Ticks[k] dots from `Origin` along the
// baseline and is TickLengths[k] dots long.
struct TSheetRuler {
    bool Vertical = false;
    QPoint Origin;
    std::vector<int> Ticks;
    std::vector<int> TickLengths;
};

struct TSheetLabel {
    QRect Box;          // in dots
    int TextHeight = 0; // in dots
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignTop; // within the box
    QString Text;
};

// A sheet in printer dots, the origin at the printable area's top-left,
// made once per print job and painted the same for every copy and every
// output: print job, PDF file and preview.
struct TSheet {
    TSheetKind Kind = TSheetKind::Grating;
    int DotsPerInch = 0;
    // The paper it is printed on, turned as it is drawn; its margins end
    // where the sheet's origin lies (not always a whole number of points).
    QPageLayout Page;
    std::vector<TSheetStrip> Strips;
    std::vector<TSheetRuler> Rulers;
    std::vector<TSheetLabel> Labels;
};

// The grating of `plan`, line 0 on the printable area's left edge.
TSheet GratingSheet(const TRulingPlan &plan, int dpi);

// The gratings finer than 200 LPI the test sheet adds at `dpi`: each of
// 250, 300, 360, 400, 500, 600, 720, 800 and 1200 LPI that `dpi` divides
// into a whole step of two dots or more, finest last.
std::vector<int> finerTestLpis(int32_t dpi);

// The test sheet at `dpi` for a printable area of `printable` dots on
// `paper` in `orientation`. A resolution of zero or less gives an empty sheet.
TSheet TestSheet(int32_t dpi, TOrientation orientation, TPaper paper, QSize printable);

// Where ruler tick `k` stands, in dots from the ruler's 0, for ticks
// `tickMicrons` apart: rounded to the nearest dot, a half dot up, each from
// the 0 rather than from the tick before, so no tick is off by more than
// half a dot however long the ruler.
int RulerTickDots(int k, int64_t tickMicrons, int32_t dpi);

// The page a request's sheet is laid out on over `device`: a PDF file's
// is its paper, a printer's its device page turned as the sheet is drawn.
QPageLayout sheetPage(const PrintRequest &request, const TDevicePage &device);

// The sheet a request prints on `device`, the page the printer's driver
// receives: the grating (refused as CheckRulingPlan says) or the test
// sheet, laid out once for every copy.
TSheet makeSheet(const PrintRequest &request, const TDevicePage &device);

// The grating period a plan gives at `dpi`, as a physicist writes it:
// "254 µm, 3.94 lines/mm". Empty where the plan rules no grating. A
// printer measured to print at `scale` makes it that much longer, and the
// words say so: "253 µm, 3.95 lines/mm, measured scale 0.996".
QString PeriodWords(const TRulingPlan &plan, int32_t dpi, double scale = 1);
