#pragma once

#include <QImage>

// The program's icon at `size` pixels square: a sheet ruled with black
// lines, with the colours of a spectrum fanning out from its edge, on a
// transparent square with a margin all round. Drawn for each size, so that
// the lines stay one pixel apart at 16 pixels and fine at 256. Used by the
// window and by the tool that writes the icon theme's files.
QImage drawApplicationIcon(int size);
