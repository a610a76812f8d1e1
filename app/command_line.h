#pragma once

// Printing without the window, for scripts and machines with no display,
// with lp's conventions:
//   diffraction-grating --print [--lpi 100|150|200] [--dpi N] [--copies N]
//       [--landscape] [--paper letter|a4] [--test-sheet]
//       [--printer QUEUE | --output FILE] [--anyway]
//   diffraction-grating --list-printers
// and --help, --version. The defaults are the window's at start.

// True unless every argument is one of Qt's own window options (-style,
// -platform ...): anything else is the command line's to answer or to
// refuse, before anything needs a display.
bool wantsCommandLine(int argc, char **argv);

// Does what the arguments say and ends the process with its exit status:
// 0 done, 1 a failure (one line on standard error), 2 a usage error (one
// line and a pointer to --help), 128 + the signal for a run a signal ended.
// Nothing is torn down on the way out.
[[noreturn]] void runCommandLine(int argc, char **argv);
