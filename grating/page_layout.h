#pragma once

#include "grating/device_page.h"
#include "grating/paper.h"
#include "grating/ruling_plan.h"

#include <QMargins>
#include <QPageLayout>

// The paper of `device` in `orientation`, its margins the printable box,
// except that the top-left margins end exactly on the first whole device
// dot inside the box: line 0 goes there. The margins are in points and
// need not be whole numbers of them, or of dots at any other resolution.
QPageLayout gratingPageLayout(const DevicePage &device, Orientation orientation);

// A printer that says only where its printable area lies (portrait
// `margins` on `paper`, in hundredths of a millimetre as CUPS gives them)
// and prints square dots at `dpi`, counted from the paper's corner.
DevicePage assumedDevicePage(const QMargins &margins, int dpi, Paper paper = Paper::Letter);

// A page that is a sheet of its own, as a PDF file's is: no unprintable
// edge, and its dots counted from the corner of the page as it is drawn,
// whichever way it is turned.
QPageLayout sheetPageLayout(Paper paper, Orientation orientation);

// The printable area of `layout` in whole dots at `dpi`, from the origin
// the lines start at: only a dot wholly inside it prints.
QSize printableDots(const QPageLayout &layout, int dpi);
