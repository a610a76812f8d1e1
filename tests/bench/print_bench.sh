#!/usr/bin/env bash
# Runs the benchmarks, each against a private scheduler of its own: the
# command line as whole processes, the window's printing and printer
# setup, and start-up of the program beside a minimal Qt Widgets window in
# a real X server (Xvfb); all in interleaved rounds.
#   tests/bench/print_bench.sh BUILD-DIR [ROUNDS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-15}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$build/tests/cups_bench"
export PRIVATE_CUPSD_DIR="$dir" CUPS_SERVER="$dir/cups.sock"
trap '"$here/cups/private-cupsd.sh" stop "$dir"' EXIT
# The program remembers the printer and file last chosen: the benchmark
# starts from none, and leaves the user's own settings alone.
export XDG_CONFIG_HOME="$build/tests/bench-config-home"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"

echo "The command line, whole processes: 200 LPI landscape at 600 DPI on a raw queue; 100 LPI at 720 DPI"
echo "on a Gutenprint expert description; --list-printers with 200 queues"
"$here/cups/private-cupsd.sh" start "$dir" >/dev/null
python3 "$here/bench/process_bench.py" "$build" "$dir" "$rounds"

echo
echo "The window: Print clicked, to the last document accepted; printer setup with 200 queues"
"$here/cups/private-cupsd.sh" start "$dir" >/dev/null
XDG_CACHE_HOME="$dir/cache-home" QT_QPA_PLATFORM=offscreen "$build/tests/bench/print_bench" "$build/app/diffraction-grating"

echo
echo "Start-up: start to the first window mapped and to its first paint, memory then and 200 ms later (Xvfb)"
XDG_CACHE_HOME="$dir/cache-home" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$here/bench/startup_rounds.sh" "$build/app/diffraction-grating" "$build/tests/bench/minimal_window" \
    "$build/tests/bench/window_timer"
