#pragma once

#include <QIcon>

enum class ButtonPicture { PrinterSetup, Print, Preview, Exit };

// A toolbar button's picture: the normal glyph and its greyed twin for the
// disabled state, on olive that is not drawn. The 16-pixel art is also
// given doubled and tripled dot for dot, so it stays crisp on a screen
// scaled 2 or 3 times instead of being smoothed into a blur.
QIcon speedButtonIcon(ButtonPicture picture);

// The window's icon at every size of the icon theme (see application_icon.h).
QIcon applicationIcon();

// Makes the dialog buttons' standard pictures (the cross on Close and
// Cancel, the tick on OK...) readable in any colour scheme: where the icon
// theme has none and Qt's own dark glyphs would be used, they are drawn in
// the button's text colour instead. Installed once for the application.
void useReadableButtonIcons();
