#pragma once

#include "grating/ruling_plan.h"

#include <QMargins>
#include <QPageLayout>

// `paper` (Letter unless said) in `orientation`, with the printable area a printer has for
// portrait paper (`portraitMargins`, in hundredths of a millimetre as CUPS
// gives them). For landscape the margins turn with the page the way CUPS
// turns a landscape page onto the paper: its left edge onto the paper's
// bottom edge, its top edge onto the paper's left edge. The margins are
// rounded to whole dots at `dpi`, so the printable corner, where line 0
// stands, falls on a dot.
QPageLayout GratingPageLayout(const QMargins &portraitMargins, TOrientation orientation, int dpi,
                              TPaper paper = TPaper::Letter);
