#!/usr/bin/env bash
# Runs the benchmarks: printing against a private scheduler of its own, and
# start-up of the program beside a minimal Qt Widgets window, both in a
# real X server (Xvfb), in interleaved rounds.
#   tests/bench/print_bench.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$build/tests/cups_bench"
export PRIVATE_CUPSD_DIR="$dir" CUPS_SERVER="$dir/cups.sock" QT_QPA_PLATFORM=offscreen
"$here/cups/private-cupsd.sh" start "$dir" >/dev/null
trap '"$here/cups/private-cupsd.sh" stop "$dir"' EXIT

echo "Printing: 200 LPI landscape, 600 DPI, raw queue; printer setup with 200 queues"
"$build/tests/bench/print_bench"

echo
echo "Start-up: start to first window mapped, and memory then (Xvfb)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$here/bench/startup_rounds.sh" "$build/app/diffraction-grating" "$build/tests/bench/minimal_window" \
    "$build/tests/bench/window_timer"
