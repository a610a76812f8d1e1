#pragma once

#include <QSettings>

#include <memory>

struct SelectedPrinter;

// What the program remembers between runs, in the user's configuration
// folder ($XDG_CONFIG_HOME/Tamsorin Systems/diffraction-grating.conf): the
// printer, the page, the paper, its orientation and the resolution typed.
// Nothing stored: the first start, as the program has always started.
std::unique_ptr<QSettings> openProgramSettings();

// The stored printer choices, each only where it is one the program knows.
void restorePrinterChoices(SelectedPrinter &printer);
void rememberPrinterChoices(const SelectedPrinter &printer);

// The resolution typed in the window; 0 where none is stored.
int rememberedDpi();
void rememberDpi(int dpi);
