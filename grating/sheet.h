#pragma once

#include "grating/device_page.h"
#include "grating/paper.h"
#include "grating/print_request.h"
#include "grating/ruling_plan.h"

#include <QPageLayout>
#include <QRect>
#include <QString>

#include <vector>

// One grating on a sheet: its lines stand `plan.step` dots apart from
// `left`, each from `top` to `top + plan.lineLength`.
struct SheetStrip {
    LpiChoice lpi = LpiChoice::Lpi100;
    RulingPlan plan;
    int left = 0;
    int top = 0;
    // Too fine to rule at this resolution (a step below two dots): the
    // strip is left blank, and its label says so.
    bool blank() const { return plan.step < 2; }
};

// A ruler to check the scale: a baseline one dot thick and ticks one dot
// wide square to it. Tick k stands at ticks[k] dots from `origin` along the
// baseline and is tickLengths[k] dots long.
struct SheetRuler {
    bool vertical = false;
    QPoint origin;
    std::vector<int> ticks;
    std::vector<int> tickLengths;
};

struct SheetLabel {
    QRect box;          // in dots
    int textHeight = 0; // in dots
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop; // within the box
    QString text;
};

// A sheet in printer dots, the origin at the printable area's top-left,
// made once per print job and painted the same for every copy and every
// output: print job, PDF file and preview.
struct Sheet {
    SheetKind kind = SheetKind::Grating;
    int dotsPerInch = 0;
    // The paper it is printed on, turned as it is drawn; its margins end
    // where the sheet's origin lies (not always a whole number of points).
    QPageLayout page;
    std::vector<SheetStrip> strips;
    std::vector<SheetRuler> rulers;
    std::vector<SheetLabel> labels;
};

// The grating of `plan`, line 0 on the printable area's left edge.
Sheet gratingSheet(const RulingPlan &plan, int dpi);

// The gratings finer than 200 LPI the test sheet adds at `dpi`: each of
// 250, 300, 360, 400, 500, 600, 720, 800 and 1200 LPI that `dpi` divides
// into a whole step of two dots or more, finest last.
std::vector<int> finerTestLpis(int32_t dpi);

// The test sheet at `dpi` for a printable area of `printable` dots on
// `paper` in `orientation`. A resolution of zero or less gives an empty sheet.
Sheet testSheet(int32_t dpi, Orientation orientation, Paper paper, QSize printable);

// Where ruler tick `k` stands, in dots from the ruler's 0, for ticks
// `tickMicrons` apart: rounded to the nearest dot, a half dot up, each from
// the 0 rather than from the tick before, so no tick is off by more than
// half a dot however long the ruler.
int rulerTickDots(int k, int64_t tickMicrons, int32_t dpi);

// The page a request's sheet is laid out on over `device`: a PDF file's
// is its paper, a printer's its device page turned as the sheet is drawn.
QPageLayout sheetPage(const PrintRequest &request, const DevicePage &device);

// The sheet a request prints on `device`, the page the printer's driver
// receives: the grating (refused as checkRulingPlan says) or the test
// sheet, laid out once for every copy.
Sheet makeSheet(const PrintRequest &request, const DevicePage &device);

// The grating period a plan gives at `dpi`, as a physicist writes it:
// "254 µm, 3.94 lines/mm". Empty where the plan rules no grating. A
// printer measured to print at `scale` makes it that much longer, and the
// words say so: "253 µm, 3.95 lines/mm, measured scale 0.996".
QString periodWords(const RulingPlan &plan, int32_t dpi, double scale = 1);
