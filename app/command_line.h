#pragma once

// Printing without the window, for scripts and machines with no display:
//   diffraction-grating --print [--lpi 100|150|200] [--dpi N] [--copies N]
//       [--landscape] [--paper letter|a4] [--test-sheet]
//       [--printer QUEUE | --output FILE.pdf] [--anyway]
//   diffraction-grating --list-printers
// and --help, --version. The defaults are the window's at start.

// True when the arguments name one of the program's own options, so that
// the command line answers them and no window opens.
bool WantsCommandLine(int argc, char **argv);

// Does what the arguments say and returns the exit status: 0 done, 1 a
// failure (one line on standard error, in the window's words), 2 a usage
// error (the usage on standard error).
int RunCommandLine(int argc, char **argv);
